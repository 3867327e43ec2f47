#pragma once

#include <algorithm>
#include <cstdint>

namespace ripen::app {

// Whole pixels of a frame: columns [x, x + width), rows [y, y + height).
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool empty() const { return width <= 0 || height <= 0; }
  std::int64_t area() const { return empty() ? 0 : static_cast<std::int64_t>(width) * height; }

  bool intersects(const PixelRect& other) const {
    return !empty() && !other.empty() && x < other.right() && other.x < right() && y < other.bottom() &&
           other.y < bottom();
  }
  // The part inside `other`; empty when they do not meet.
  PixelRect intersection(const PixelRect& other) const {
    const int x0 = std::max(x, other.x);
    const int y0 = std::max(y, other.y);
    const int x1 = std::min(right(), other.right());
    const int y1 = std::min(bottom(), other.bottom());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  PixelRect united(const PixelRect& other) const {
    if (empty()) return other;
    if (other.empty()) return *this;
    const int x0 = std::min(x, other.x);
    const int y0 = std::min(y, other.y);
    return {x0, y0, std::max(right(), other.right()) - x0, std::max(bottom(), other.bottom()) - y0};
  }

  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace ripen::app
