#include "app/render/DirtyRegion.h"

namespace ripen::app {

namespace {

bool worthJoining(const PixelRect& a, const PixelRect& b) {
  return a.intersects(b) || a.united(b).area() <= a.area() + b.area();
}

}  // namespace

void DirtyRegion::add(PixelRect rect) {
  if (rect.empty()) return;
  // A rectangle joined with another may now be worth joining with one seen before it.
  for (std::size_t i = 0; i < rects_.size();) {
    if (worthJoining(rects_[i], rect)) {
      rect = rect.united(rects_[i]);
      rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  rects_.push_back(rect);
  if (rects_.size() <= kMaxRects) return;
  PixelRect all;
  for (const PixelRect& r : rects_) all = all.united(r);
  rects_.assign(1, all);
}

std::int64_t DirtyRegion::area() const {
  std::int64_t total = 0;
  for (const PixelRect& r : rects_) total += r.area();
  return total;
}

}  // namespace ripen::app
