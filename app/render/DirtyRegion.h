#pragma once

#include <cstdint>
#include <vector>

#include "app/render/PixelRect.h"

namespace ripen::app {

// The parts of a frame to draw again, as a few rectangles: one that overlaps another or costs
// no more pixels together with it becomes one with it, and past kMaxRects they all become
// their bounding rectangle. Every pixel added stays covered.
class DirtyRegion {
 public:
  static constexpr std::size_t kMaxRects = 8;

  void add(PixelRect rect);
  void clear() { rects_.clear(); }
  bool empty() const { return rects_.empty(); }
  const std::vector<PixelRect>& rects() const { return rects_; }
  // The pixels covered (the rectangles never overlap).
  std::int64_t area() const;

 private:
  std::vector<PixelRect> rects_;
};

}  // namespace ripen::app
