/*
 * Draws a world into one reused frame; the returned reference shows the latest draw.
 */
#include "app/render/FrameRenderer.h"

#include "app/render/DisplayListBuilder.h"

namespace ripen::app {

const PixelBuffer& FrameRenderer::draw(engine::World& world, int width, int height) {
  // Resizing refills the buffer, so it waits for a new size.
  if (frame_.width() != width || frame_.height() != height) frame_.resize(width, height);
  DisplayListBuilder::build(world, list_);
  renderer_.render(list_, DisplayListBuilder::background(world), frame_);
  return frame_;
}

}  // namespace ripen::app
