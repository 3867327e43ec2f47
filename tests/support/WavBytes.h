/*
 * Writes a WAVE file into a byte vector chunk by chunk, numbers low byte first, after working out
 * the sizes that the headers must state ahead of the bytes they cover.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a RIFF WAVE file with 16-bit PCM samples, optionally with an extra chunk
// before the data, for tests and fuzz seeds.
inline std::vector<std::uint8_t> wavBytes(int sampleRate, int channels, const std::vector<std::int16_t>& samples,
                                          const std::string& extraChunk = "") {
  std::vector<std::uint8_t> out;
  out.reserve(64 + extraChunk.size() + samples.size() * 2);
  auto tag = [&](const char* text) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(text[i]));
  };
  auto u16 = [&](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto extraBytes = static_cast<std::uint32_t>(extraChunk.size());
  // A chunk of odd length takes a padding byte: 3 bytes of text add 8 + 3 + 1 = 12.
  const std::uint32_t extraTotal = extraChunk.empty() ? 0 : 8 + extraBytes + (extraBytes & 1);
  tag("RIFF");
  // Counts the bytes after this field: two samples and no extra chunk give 4 + 24 + 8 + 4 = 40, in
  // a file of 48 bytes.
  u32(4 + 24 + extraTotal + 8 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<std::uint32_t>(channels));
  u32(static_cast<std::uint32_t>(sampleRate));
  u32(static_cast<std::uint32_t>(sampleRate * channels * 2));
  u16(static_cast<std::uint32_t>(channels * 2));
  u16(16);
  if (!extraChunk.empty()) {
    tag("LIST");
    // The length without the padding byte, which only the RIFF size includes.
    u32(extraBytes);
    for (char c : extraChunk) out.push_back(static_cast<std::uint8_t>(c));
    if (extraBytes & 1) out.push_back(0);
  }
  tag("data");
  u32(dataBytes);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}
