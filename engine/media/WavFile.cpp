/*
 * Turns the bytes of a RIFF WAVE file into an AudioClip. load checks the file's size and reads it
 * whole, and decode then walks the chunks until it holds both a format and a data body. readFormat
 * decides whether the format can play, and readSamples converts the data with the channel count
 * found there. A refusal travels up as a null or empty result with its reason in `error`, and load
 * turns it into a warning and a clip without frames.
 */
#include "engine/media/WavFile.h"

#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/log/Debug.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxSampleRate = 384000;
constexpr int kSilentRate = 22050;

// Little-endian reads over the file's bytes; every read is bounds-checked by the caller.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  // The low byte comes first: the bytes 0x44 0xAC give 0xAC44, which is 44100.
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  // Each byte is widened to unsigned before its shift, so that a top byte of 0x80 or more cannot
  // end up in a sign bit.
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Compares exactly four bytes, so `tag` must be four characters long, as "fmt " is with its
// trailing space.
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
  return std::string_view(reinterpret_cast<const char*>(b.data() + at), 4) == tag;
}

struct Format {
  int channels = 0;
  int sampleRate = 0;
};

std::optional<Format> readFormat(std::span<const std::uint8_t> chunk, std::string& error) {
  if (chunk.size() < 16) {
    error = "the format chunk is too short";
    return std::nullopt;
  }
  std::uint16_t tag = u16(chunk, 0);
  if (tag == kFormatExtensible) {
    // The sub-format code lies at bytes 24 and 25, so 26 bytes are the least that can be read
    // here.
    if (chunk.size() < 26) {
      error = "the extensible format chunk is too short";
      return std::nullopt;
    }
    tag = u16(chunk, 24);  // the first two bytes of the sub-format GUID
  }
  const std::uint16_t channels = u16(chunk, 2);
  const std::uint32_t rate = u32(chunk, 4);
  const std::uint16_t blockAlign = u16(chunk, 12);
  const std::uint16_t bits = u16(chunk, 14);
  if (tag != kFormatPcm || bits != 16) {
    error = "only 16-bit PCM is played (format " + std::to_string(tag) + ", " + std::to_string(bits) + " bits)";
    return std::nullopt;
  }
  // A frame must hold one 2-byte sample per channel with no padding, since readSamples steps
  // through the data two bytes at a time. Stereo needs a blockAlign of 4.
  if (channels < 1 || channels > kMaxChannels || blockAlign != channels * 2) {
    error = std::to_string(channels) + " channels with " + std::to_string(blockAlign) + "-byte frames cannot play";
    return std::nullopt;
  }
  // The upper limit also guarantees that the rate fits the int it is cast to below.
  if (rate < 1 || rate > kMaxSampleRate) {
    error = "the sample rate " + std::to_string(rate) + " cannot play";
    return std::nullopt;
  }
  return Format{channels, static_cast<int>(rate)};
}

std::vector<std::int16_t> readSamples(std::span<const std::uint8_t> data, int channels) {
  const std::size_t frameBytes = static_cast<std::size_t>(channels) * 2;
  // Dividing first drops an incomplete last frame: 10 bytes of stereo make 10 / 4 = 2 whole
  // frames, hence 4 samples, and the last 2 bytes are ignored.
  const std::size_t count = data.size() / frameBytes * static_cast<std::size_t>(channels);
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(u16(data, i * 2));
  return samples;
}

}  // namespace

std::shared_ptr<const AudioClip> WavFile::decode(std::string name, std::span<const std::uint8_t> bytes,
                                                 std::string& error) {
  if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
    error = "not a RIFF WAVE file";
    return nullptr;
  }
  std::optional<Format> format;
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t at = 12;
  // The two chunks may come in either order, and the walk ends once both are found, so whatever
  // follows them is not checked. Fewer than 8 remaining bytes cannot hold a chunk header and are
  // ignored.
  while (bytes.size() - at >= 8 && !(format && data)) {
    const std::uint32_t size = u32(bytes, at + 4);
    // The size is compared with what is left rather than added to `at`, so a huge value cannot
    // overflow. The loop condition has made sure that the 8 header bytes are there.
    if (size > bytes.size() - at - 8) {
      error = "a chunk runs past the end of the file";
      return nullptr;
    }
    const auto body = bytes.subspan(at + 8, size);
    if (tagIs(bytes, at, "fmt ")) {
      format = readFormat(body, error);
      if (!format) return nullptr;
    } else if (tagIs(bytes, at, "data")) {
      data = body;
    }
    at += 8 + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
    // An odd-sized last chunk without its padding byte puts `at` one past the end. The unsigned
    // subtraction in the loop condition would then wrap to a huge number and the walk would read
    // outside the bytes.
    if (at > bytes.size()) break;
  }
  if (!format || !data) {
    error = format ? "there is no data chunk" : "there is no format chunk";
    return nullptr;
  }
  return AudioClip::fromInt16(std::move(name), format->sampleRate, format->channels,
                              readSamples(*data, format->channels));
}

std::shared_ptr<const AudioClip> WavFile::load(const std::filesystem::path& path) {
  const std::string name = path.stem().string();
  std::string error;
  std::error_code sizeError;
  const auto size = std::filesystem::file_size(path, sizeError);
  if (sizeError) {
    error = sizeError.message();
  } else if (size > kMaxFileBytes) {
    error = "larger than 64 MiB";
  } else {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Fails both when the file could not be opened and when it yields fewer bytes than its size
    // promised. An empty file passes and is turned down by decode.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
      error = "cannot be read";
    } else if (auto clip = decode(name, bytes, error)) {
      return clip;
    }
  }
  Debug::LogWarning("Sound " + path.string() + ": " + error + "; it stays silent");
  return AudioClip::fromFloat(name, kSilentRate, 1, {});
}

}  // namespace engine
