#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/render/PixelBuffer.h"
#include "app/render/PixelRect.h"

namespace ripen::app {

// PixelBuffer::digest of a frame that changes in parts, kept from frame to frame: only the rows
// that changed are hashed again.
class FrameDigest {
 public:
  // The digest of `frame`, whose pixels differ from those of the last call only inside
  // `changed` (all of them are hashed the first time and after a change of size).
  std::uint64_t update(const PixelBuffer& frame, std::span<const PixelRect> changed);

 private:
  int width_ = -1;
  int height_ = -1;
  std::vector<std::uint64_t> rows_;
};

}  // namespace ripen::app
