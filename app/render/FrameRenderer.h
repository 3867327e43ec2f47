#pragma once

#include "app/render/DisplayList.h"
#include "app/render/PixelBuffer.h"
#include "app/render/SoftwareRenderer.h"
#include "app/render/TextRenderer.h"

namespace engine {
class World;
}

namespace ripen::app {

// Draws what a world shows into a frame of the screen's size: the display list, then the
// software rasteriser. The window shows this frame; screenshots save it.
class FrameRenderer {
 public:
  explicit FrameRenderer(TextRenderer& text) : renderer_(text) {}

  const PixelBuffer& draw(engine::World& world, int width, int height);
  const PixelBuffer& frame() const { return frame_; }
  const DisplayList& displayList() const { return list_; }

 private:
  SoftwareRenderer renderer_;
  DisplayList list_;
  PixelBuffer frame_;
};

}  // namespace ripen::app
