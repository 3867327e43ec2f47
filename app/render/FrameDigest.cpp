#include "app/render/FrameDigest.h"

#include <algorithm>

namespace ripen::app {

std::uint64_t FrameDigest::update(const PixelBuffer& frame, std::span<const PixelRect> changed) {
  if (frame.width() != width_ || frame.height() != height_) {
    width_ = frame.width();
    height_ = frame.height();
    rows_.resize(static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) rows_[static_cast<std::size_t>(y)] = frame.rowDigest(y);
  } else {
    for (const PixelRect& rect : changed) {
      for (int y = std::max(rect.y, 0); y < std::min(rect.bottom(), height_); ++y) {
        rows_[static_cast<std::size_t>(y)] = frame.rowDigest(y);
      }
    }
  }
  return PixelBuffer::digestOf(width_, height_, rows_);
}

}  // namespace ripen::app
