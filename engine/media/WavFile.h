#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/media/AudioClip.h"

namespace engine {

// Sounds stored as RIFF WAVE files with 16-bit PCM samples (plain or extensible format) or
// Microsoft's 4-bit IMA ADPCM, one to eight channels. Chunks other than "fmt ", "fact" and
// "data" are skipped.
class WavFile {
 public:
  static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

  // The clip the bytes hold, or null with the reason in `error`.
  static std::shared_ptr<const AudioClip> decode(std::string name, std::span<const std::uint8_t> bytes,
                                                 std::string& error);
  // The clip of a file, named after the file's stem. A file that is missing, unreadable or
  // damaged gives one warning and a silent clip (no frames), so the game plays on without it.
  static std::shared_ptr<const AudioClip> load(const std::filesystem::path& path);
};

}  // namespace engine
