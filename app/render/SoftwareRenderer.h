#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/render/DisplayList.h"
#include "app/render/PixelBuffer.h"
#include "app/render/PixelRect.h"
#include "app/render/Rasterizer.h"
#include "app/render/TextRenderer.h"

namespace ripen::app {

// Rasterises a display list into an RGBA frame: the one drawing path of the window and of
// screenshots. A frame may be drawn whole, or again only in parts: there the pixels come out
// as the whole frame has them.
class SoftwareRenderer {
 public:
  explicit SoftwareRenderer(TextRenderer& text) : text_(text) {}

  // Clears `frame` to `background`, then draws the (sorted) list over it.
  void render(const DisplayList& list, engine::Color background, PixelBuffer& frame);
  // The pixels of `frame` that each item of the list may touch, in the list's order (empty
  // for items that draw nothing). A frame drawn in parts starts here.
  void measure(const DisplayList& list, PixelBuffer& frame, std::vector<PixelRect>& reach);
  // Clears `area` to `background` and draws into it the items whose reach (from measure)
  // meets it; no pixel outside it changes.
  void redraw(const DisplayList& list, std::span<const PixelRect> reach, engine::Color background, PixelRect area,
              PixelBuffer& frame);

 private:
  // A text run set in its style, at its place in the frame.
  struct PlacedText {
    std::shared_ptr<const AlphaMask> mask;
    int x;
    int y;
    ScreenRect clip;
  };

  void draw(Rasterizer& raster, const DisplayList::Shape& shape, const PixelBuffer& frame);
  PixelRect reachOf(const Rasterizer& raster, const DisplayList::Shape& shape, const PixelBuffer& frame);
  std::optional<PlacedText> place(const TextRun& run, const PixelBuffer& frame);

  TextRenderer& text_;
};

}  // namespace ripen::app
