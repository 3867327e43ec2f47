#include "engine/media/WavFile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/log/Debug.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatImaAdpcm = 0x11;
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
  // IMA ADPCM only: the bytes of a block of all channels and the frames it holds.
  std::size_t blockBytes = 0;
  std::size_t blockFrames = 0;
};

bool rateCanPlay(std::uint32_t rate, std::string& error) {
  if (rate >= 1 && rate <= kMaxSampleRate) return true;
  error = "the sample rate " + std::to_string(rate) + " cannot play";
  return false;
}

// Microsoft's IMA ADPCM layout: each block starts with a 4-byte header per channel (the first
// sample and the step index), then 4-byte words of eight 4-bit codes, a word per channel in turn.
std::optional<Format> readImaAdpcmFormat(std::span<const std::uint8_t> chunk, std::string& error) {
  const std::uint16_t channels = u16(chunk, 2);
  const std::uint32_t rate = u32(chunk, 4);
  const std::uint16_t blockAlign = u16(chunk, 12);
  const std::uint16_t bits = u16(chunk, 14);
  if (bits != 4) {
    error = "only 4-bit IMA ADPCM is played (" + std::to_string(bits) + " bits)";
    return std::nullopt;
  }
  const std::size_t headerBytes = 4 * static_cast<std::size_t>(channels);
  if (channels < 1 || channels > kMaxChannels || blockAlign <= headerBytes || blockAlign % headerBytes != 0) {
    error = std::to_string(channels) + " channels with " + std::to_string(blockAlign) +
            "-byte ADPCM blocks cannot play";
    return std::nullopt;
  }
  const std::size_t blockFrames = (blockAlign - headerBytes) * 2 / channels + 1;
  if (chunk.size() >= 20 && u16(chunk, 16) >= 2 && u16(chunk, 18) != blockFrames) {
    error = "a " + std::to_string(blockAlign) + "-byte ADPCM block holds " + std::to_string(blockFrames) +
            " frames, not " + std::to_string(u16(chunk, 18));
    return std::nullopt;
  }
  if (!rateCanPlay(rate, error)) return std::nullopt;
  return Format{channels, static_cast<int>(rate), blockAlign, blockFrames};
}

std::optional<Format> readFormat(std::span<const std::uint8_t> chunk, std::string& error) {
  if (chunk.size() < 16) {
    error = "the format chunk is too short";
    return std::nullopt;
  }
  std::uint16_t tag = u16(chunk, 0);
  if (tag == kFormatImaAdpcm) return readImaAdpcmFormat(chunk, error);
  if (tag == kFormatExtensible) {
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
    error = "only 16-bit PCM and IMA ADPCM are played (format " + std::to_string(tag) + ", " + std::to_string(bits) +
            " bits)";
    return std::nullopt;
  }
  if (channels < 1 || channels > kMaxChannels || blockAlign != channels * 2) {
    error = std::to_string(channels) + " channels with " + std::to_string(blockAlign) + "-byte frames cannot play";
    return std::nullopt;
  }
  if (!rateCanPlay(rate, error)) return std::nullopt;
  return Format{channels, static_cast<int>(rate)};
}

std::vector<std::int16_t> readPcmSamples(std::span<const std::uint8_t> data, int channels) {
  const std::size_t frameBytes = static_cast<std::size_t>(channels) * 2;
  const std::size_t count = data.size() / frameBytes * static_cast<std::size_t>(channels);
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(u16(data, i * 2));
  return samples;
}

constexpr std::int16_t kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kImaIndexSteps[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kImaLastIndex = 88;

// One channel's decoder state: the last sample and the index of the step size.
struct ImaChannel {
  int sample = 0;
  int index = 0;

  std::int16_t next(unsigned code) {
    const int step = kImaSteps[index];
    int difference = step >> 3;
    if (code & 1) difference += step >> 2;
    if (code & 2) difference += step >> 1;
    if (code & 4) difference += step;
    sample = std::clamp(code & 8 ? sample - difference : sample + difference, -32768, 32767);
    index = std::clamp(index + kImaIndexSteps[code & 7], 0, kImaLastIndex);
    return static_cast<std::int16_t>(sample);
  }
};

// Decodes one block into `out` (interleaved frames). A block cut short by the end of the data
// gives the frames of its whole words.
bool decodeImaBlock(std::span<const std::uint8_t> block, int channels, std::vector<std::int16_t>& out,
                    std::string& error) {
  const auto count = static_cast<std::size_t>(channels);
  std::array<ImaChannel, kMaxChannels> state;
  for (std::size_t c = 0; c < count; ++c) {
    state[c].sample = static_cast<std::int16_t>(u16(block, 4 * c));
    state[c].index = block[4 * c + 2];
    if (state[c].index > kImaLastIndex) {
      error = "an ADPCM block starts at step " + std::to_string(state[c].index) + " (at most 88)";
      return false;
    }
    out.push_back(static_cast<std::int16_t>(state[c].sample));
  }
  const std::size_t groupBytes = 4 * count;  // eight frames
  const std::size_t groups = (block.size() - groupBytes) / groupBytes;
  const std::size_t first = out.size();
  out.resize(first + groups * 8 * count);
  for (std::size_t g = 0; g < groups; ++g) {
    for (std::size_t c = 0; c < count; ++c) {
      const std::size_t word = groupBytes * (g + 1) + 4 * c;
      for (std::size_t i = 0; i < 8; ++i) {
        const unsigned code = (block[word + i / 2] >> (4 * (i % 2))) & 0xF;
        out[first + (g * 8 + i) * count + c] = state[c].next(code);
      }
    }
  }
  return true;
}

std::optional<std::vector<std::int16_t>> readImaSamples(std::span<const std::uint8_t> data, const Format& format,
                                                        std::optional<std::uint32_t> frames, std::string& error) {
  const std::size_t headerBytes = 4 * static_cast<std::size_t>(format.channels);
  const std::size_t blocks = data.size() / format.blockBytes + (data.size() % format.blockBytes >= headerBytes);
  if (blocks * format.blockFrames * static_cast<std::size_t>(format.channels) * 2 > WavFile::kMaxFileBytes) {
    error = "the ADPCM data decodes to more than 64 MiB";
    return std::nullopt;
  }
  std::vector<std::int16_t> samples;
  samples.reserve(blocks * format.blockFrames * static_cast<std::size_t>(format.channels));
  for (std::size_t at = 0; at + headerBytes <= data.size(); at += format.blockBytes) {
    if (!decodeImaBlock(data.subspan(at, std::min(format.blockBytes, data.size() - at)), format.channels, samples,
                        error)) {
      return std::nullopt;
    }
  }
  // The last block is padded to its full size; the fact chunk says how many frames are sound.
  if (frames && *frames * static_cast<std::size_t>(format.channels) < samples.size()) {
    samples.resize(*frames * static_cast<std::size_t>(format.channels));
  }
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
  std::optional<std::uint32_t> frames;  // the fact chunk's count of frames, for compressed data
  std::size_t at = 12;
  while (bytes.size() - at >= 8 && !(format && data)) {
    const std::uint32_t size = u32(bytes, at + 4);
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
    } else if (tagIs(bytes, at, "fact") && size >= 4) {
      frames = u32(body, 0);
    }
    at += 8 + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
    if (at > bytes.size()) break;
  }
  if (!format || !data) {
    error = format ? "there is no data chunk" : "there is no format chunk";
    return nullptr;
  }
  if (format->blockBytes == 0) {
    return AudioClip::fromInt16(std::move(name), format->sampleRate, format->channels,
                                readPcmSamples(*data, format->channels));
  }
  auto samples = readImaSamples(*data, *format, frames, error);
  if (!samples) return nullptr;
  return AudioClip::fromInt16(std::move(name), format->sampleRate, format->channels, std::move(*samples));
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
