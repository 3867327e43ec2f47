#pragma once

#include "app/render/DisplayList.h"
#include "app/render/PixelBuffer.h"
#include "app/render/Rasterizer.h"
#include "app/render/TextRenderer.h"

namespace ripen::app {

// Rasterises a display list into an RGBA frame: the one drawing path of the window and of
// screenshots.
class SoftwareRenderer {
 public:
  explicit SoftwareRenderer(TextRenderer& text) : text_(text) {}

  // Clears `frame` to `background`, then draws the (sorted) list over it.
  void render(const DisplayList& list, engine::Color background, PixelBuffer& frame);

 private:
  void draw(Rasterizer& raster, const DisplayList::Shape& shape, const PixelBuffer& frame);
  void drawText(Rasterizer& raster, const TextRun& run, const PixelBuffer& frame);

  TextRenderer& text_;
};

}  // namespace ripen::app
