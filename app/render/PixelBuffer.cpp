#include "app/render/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ripen::app {

namespace {

// Clamped before scaling, so 1.2 gives 255 instead of wrapping; 0.5 becomes 127.5 and rounds to
// 128.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t kPrime = 0xFF51AFD7ED558CCDULL;

std::uint64_t mix(std::uint64_t lane, std::uint64_t word) {
  // A multiply carries changes only towards higher bits; the shift brings them back down.
  lane = (lane ^ word) * kPrime;
  return lane ^ (lane >> 31);
}

// A hash of a frame's bytes in four independent lanes of 64-bit words, so that the multiplies
// overlap: about three times the speed of hashing the bytes one after another.
std::uint64_t mixBytes(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t lanes[4] = {kGolden, kGolden + 1, kGolden + 2, kGolden + 3};
  std::size_t at = 0;
  for (; at + 32 <= count; at += 32) {
    for (int lane = 0; lane < 4; ++lane) {
      std::uint64_t word;
      // memcpy reads the word without needing the bytes to be aligned.
      std::memcpy(&word, bytes + at + 8 * lane, 8);
      lanes[lane] = mix(lanes[lane], word);
    }
  }
  // Seeded with the length; the up to 31 bytes left over go in singly.
  std::uint64_t tail = count;
  for (; at < count; ++at) tail = mix(tail, bytes[at]);
  std::uint64_t result = tail;
  for (const std::uint64_t lane : lanes) result = mix(result, lane);
  return result;
}

std::uint64_t withSize(int width, int height, std::uint64_t rows) {
  const std::uint64_t size = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(width)) << 32) |
                             static_cast<std::uint32_t>(height);
  return rows ^ (size * kGolden);
}

}  // namespace

PixelBuffer::PixelBuffer(int width, int height) { resize(width, height); }

void PixelBuffer::resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  bytes_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

std::uint64_t PixelBuffer::digest() const {
  std::uint64_t rows = kGolden;
  for (int y = 0; y < height_; ++y) rows = mix(rows, rowDigest(y));
  return withSize(width_, height_, rows);
}

std::uint64_t PixelBuffer::rowDigest(int y) const { return mixBytes(row(y), static_cast<std::size_t>(pitch())); }

std::uint64_t PixelBuffer::digestOf(int width, int height, std::span<const std::uint64_t> rowDigests) {
  std::uint64_t rows = kGolden;
  for (const std::uint64_t row : rowDigests) rows = mix(rows, row);
  return withSize(width, height, rows);
}

PixelBuffer::Rgba PixelBuffer::toRgba(engine::Color color) {
  return {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

void PixelBuffer::fillPixels(std::uint8_t* at, std::size_t count, const std::uint8_t (&pixel)[4]) {
  if (count == 0) return;
  std::memcpy(at, pixel, 4);
  const std::size_t bytes = count * 4;
  // Each pass copies what is already filled.
  for (std::size_t filled = 4; filled < bytes;) {
    const std::size_t n = std::min(filled, bytes - filled);
    std::memcpy(at + filled, at, n);
    filled += n;
  }
}

void PixelBuffer::fill(engine::Color color) {
  const Rgba c = toRgba(color);
  fillPixels(bytes_.data(), bytes_.size() / 4, {c.r, c.g, c.b, c.a});
}

void PixelBuffer::fill(PixelRect area, engine::Color color) {
  area = area.intersection({0, 0, width_, height_});
  if (area.empty()) return;
  const Rgba c = toRgba(color);
  std::uint8_t* first = row(area.y) + area.x * 4;
  fillPixels(first, static_cast<std::size_t>(area.width), {c.r, c.g, c.b, c.a});
  const auto rowBytes = static_cast<std::size_t>(area.width) * 4;
  for (int y = area.y + 1; y < area.bottom(); ++y) std::memcpy(row(y) + area.x * 4, first, rowBytes);
}

PixelBuffer::Rgba PixelBuffer::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::uint8_t* p = row(y) + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace ripen::app
