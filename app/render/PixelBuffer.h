#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/render/PixelRect.h"
#include "engine/render/Color.h"

namespace ripen::app {

// An RGBA picture, 8 bits per channel, rows top to bottom, bytes in R, G, B, A order
// (what PNG files and SDL's RGBA32 textures take as they are).
class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  int pitch() const { return width_ * 4; }

  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::uint8_t* row(int y) { return bytes_.data() + static_cast<std::size_t>(y) * pitch(); }
  const std::uint8_t* row(int y) const { return bytes_.data() + static_cast<std::size_t>(y) * pitch(); }

  void resize(int width, int height);
  void fill(engine::Color color);
  // Fills the part of `area` inside the picture.
  void fill(PixelRect area, engine::Color color);
  // `count` pixels from `at` set to the RGBA `pixel`, by copies that double what is filled.
  static void fillPixels(std::uint8_t* at, std::size_t count, const std::uint8_t (&pixel)[4]);
  // A 64-bit hash of the size and every byte: equal pictures have equal digests, and two
  // different ones share a digest about once in 2^64 pairs. It is made of a hash of each row.
  std::uint64_t digest() const;
  std::uint64_t rowDigest(int y) const;
  // The digest of a picture of that size from the digests of its rows, top to bottom.
  static std::uint64_t digestOf(int width, int height, std::span<const std::uint64_t> rowDigests);

  struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend constexpr bool operator==(Rgba, Rgba) = default;
  };
  // The pixel at (x, y); transparent black outside the picture.
  Rgba at(int x, int y) const;

  static Rgba toRgba(engine::Color color);

  friend bool operator==(const PixelBuffer&, const PixelBuffer&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace ripen::app
