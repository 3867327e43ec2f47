/*
 * Draws a frame by clearing it and then walking the display list in order, so later items cover
 * earlier ones. Each shape's type selects its Rasterizer call; a text first becomes a coverage
 * mask, whose size then decides its place in the box.
 */
#include "app/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

namespace ripen::app {

namespace {

// Text sizes, wrap widths and positions beyond this many pixels are no text anyone can read.
constexpr float kMaxTextPixels = 1 << 20;

// room is negative when the text is larger than its box: at -10, Center gives -5 and the text
// sticks out equally on both sides.
float alignedOffset(TextRun::Align align, float room) {
  switch (align) {
    case TextRun::Align::Start: return 0;
    case TextRun::Align::End: return room;
    case TextRun::Align::Center: break;
  }
  return room / 2;
}

// Joins lambdas into one callable for std::visit; a shape type that no lambda accepts fails to
// compile.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

void SoftwareRenderer::render(const DisplayList& list, engine::Color background, PixelBuffer& frame) {
  // Comes before the first text, so that this frame's texts count as drawn for forgetUndrawn.
  text_.frameStarts();
  frame.fill(background);
  Rasterizer raster(frame);
  for (const DisplayList::Item& item : list.items()) draw(raster, item.shape, frame);
}

void SoftwareRenderer::draw(Rasterizer& raster, const DisplayList::Shape& shape, const PixelBuffer& frame) {
  std::visit(Overloaded{
                 [&](const FillPolygon& p) { raster.fillPolygon(p.points, p.color); },
                 [&](const FillCircle& c) { raster.fillCircle(c.center, c.radius, c.color); },
                 [&](const TextRun& t) { drawText(raster, t, frame); },
                 [&](const DrawPicture& p) { raster.drawPicture(p.picture, p.dest, p.tint, p.clip); },
             },
             shape);
}

void SoftwareRenderer::drawText(Rasterizer& raster, const TextRun& run, const PixelBuffer& frame) {
  if (run.color.a <= 0) return;
  // std::clamp lets NaN through, and NaN has no defined conversion to an integer.
  if (!std::isfinite(run.pixelSize) || !std::isfinite(run.box.x) || !std::isfinite(run.box.y)) return;
  const int size = static_cast<int>(std::lround(std::clamp(run.pixelSize, 0.0f, kMaxTextPixels)));
  // Rounded down so the wrap width does not exceed the box; a width below one pixel becomes 0,
  // which means no wrapping.
  const int wrap = static_cast<int>(std::floor(std::clamp(run.box.width, 0.0f, kMaxTextPixels)));
  const auto mask = text_.render(run.text, TextStyle{run.font, size, wrap, run.bold, run.horizontal});
  if (!mask) return;
  const float x = run.box.x + alignedOffset(run.horizontal, run.box.width - static_cast<float>(mask->width));
  const float y = run.box.y + alignedOffset(run.vertical, run.box.height - static_cast<float>(mask->height));
  const ScreenRect screen{0, 0, static_cast<float>(frame.width()), static_cast<float>(frame.height())};
  // Text placed beyond any screen would not fit an int.
  if (std::fabs(x) > kMaxTextPixels || std::fabs(y) > kMaxTextPixels) return;
  raster.drawMask(*mask, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), run.color, screen);
}

}  // namespace ripen::app
