#pragma once

#include <optional>
#include <vector>

#include "app/render/DirtyRegion.h"
#include "app/render/DisplayList.h"
#include "app/render/PixelBuffer.h"
#include "app/render/PixelRect.h"
#include "app/render/SoftwareRenderer.h"
#include "app/render/TextRenderer.h"

namespace engine {
class World;
}

namespace ripen::app {

// Draws what a world shows into a frame of the screen's size: the display list, then the
// software rasteriser. The window shows this frame; screenshots save it.
//
// A frame is drawn whole, or only where it changed since the frame drawn before: the items of
// this frame's list against the last one's, and where an item differs (moved, changed, come or
// gone), its old and its new pixels are drawn again. Both give the same pixels.
class FrameRenderer {
 public:
  explicit FrameRenderer(TextRenderer& text) : renderer_(text) {}

  // The whole frame, drawn from scratch.
  const PixelBuffer& draw(engine::World& world, int width, int height);
  // The frame, drawn again where it differs from the frame drawn last (by either call).
  const PixelBuffer& drawChanges(engine::World& world, int width, int height);
  // Where the latest call may have changed the frame: all of it after draw(), after a new
  // size or background, or where most of it changed; nothing when the picture stands still.
  const std::vector<PixelRect>& changes() const { return changes_.rects(); }

  const PixelBuffer& frame() const { return frame_; }
  const DisplayList& displayList() const { return list_; }

 private:
  // Builds this frame's list and its items' reach, keeping the last frame's; false when the
  // frame has a new size or background, so that nothing of the last one stays.
  bool prepare(engine::World& world, int width, int height);
  void findChanges();
  void changeAll();

  SoftwareRenderer renderer_;
  DisplayList list_;
  DisplayList lastList_;
  std::vector<PixelRect> reach_;  // of each item of list_
  std::vector<PixelRect> lastReach_;
  engine::Color background_;
  std::optional<engine::Color> lastBackground_;
  DirtyRegion changes_;
  PixelBuffer frame_;
};

}  // namespace ripen::app
