/*
 * Keeps downloaded profile pictures on disk and tells whether a kept one is still current. A
 * picture is current while two records agree: the file itself and the address stored under the
 * id's preference key. store writes both, holds checks both, and load reads the file alone without
 * looking at the address, so a caller that cares about freshness asks holds first.
 */
#include "social/ProfilePictureCache.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/FileReplacer.h"
#include "platform/PngCodec.h"

namespace Quillmoor::Ripened {

using engine::Debug;
using engine::PlayerPrefs;

namespace {

// Larger files are not read: no picture the cache writes comes near it.
constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

}  // namespace

bool ProfilePictureCache::holds(const std::string& id, const std::string& address, const std::filesystem::path& file) {
  const std::string key = preferenceKey(id);
  // With an error_code a file system error gives false instead of an exception, so an unreadable
  // path counts as not held.
  std::error_code error;
  return PlayerPrefs::HasKey(key) && PlayerPrefs::GetString(key) == address &&
         std::filesystem::is_regular_file(file, error);
}

bool ProfilePictureCache::store(const std::string& id, const std::string& address, const std::filesystem::path& file,
                                const engine::Picture& picture) {
  std::string error;
  const auto bytes = platform::PngCodec::encode(picture, error);
  // An empty result from the encoder skips the write, so the callback dereferences bytes only when
  // there are some.
  const bool written = bytes && platform::FileReplacer::write(
                                    file.string(),
                                    [&](std::FILE* out, std::string& reason) {
                                      if (std::fwrite(bytes->data(), 1, bytes->size(), out) == bytes->size()) return true;
                                      reason = "the picture was not written whole";
                                      return false;
                                    },
                                    error);
  if (!written) {
    Debug::LogWarning("CtrlUiPanelFb: profile picture not cached: " + error);
    return false;
  }
  // Comes after the file is in place: a failed write leaves the stored address as it was.
  PlayerPrefs::SetString(preferenceKey(id), address);
  PlayerPrefs::Save();
  return true;
}

std::shared_ptr<engine::Picture> ProfilePictureCache::load(const std::filesystem::path& file, int maxEdge) {
  std::error_code missing;
  if (!std::filesystem::is_regular_file(file, missing)) return nullptr;
  // On failure file_size gives the largest uintmax_t, so a file that vanishes after the check
  // above is refused here too.
  if (std::filesystem::file_size(file, missing) > kMaxFileBytes) {
    Debug::LogWarning("CtrlUiPanelFb: the cached picture " + file.filename().string() + " is too large to show");
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  auto picture = platform::PngCodec::decode(bytes.str(), maxEdge, error);
  if (!picture) {
    Debug::LogWarning("CtrlUiPanelFb: the cached picture " + file.filename().string() + " is not shown: " + error);
    return nullptr;
  }
  return std::make_shared<engine::Picture>(std::move(*picture));
}

}  // namespace Quillmoor::Ripened
