#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

// A picture in memory: width x height pixels of R, G, B, A bytes, rows from top to bottom.
// Images use one as their sprite, raw images show one (downloaded profile pictures).
class Picture {
 public:
  static constexpr int kMaxEdge = 16384;

  Picture() = default;
  // A transparent picture; a size out of range is logged and gives an empty picture.
  Picture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }

  // Replaces size and pixels. A size out of range or a byte count other than
  // width * height * 4 is logged and leaves the picture unchanged (false).
  bool setPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // The pixel at (x, y); clear outside the picture.
  Color pixel(int x, int y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace engine
