#include "app/render/SoftwareRenderer.h"

#include <cmath>

namespace ripen::app {

namespace {

float alignedOffset(TextRun::Align align, float room) {
  switch (align) {
    case TextRun::Align::Start: return 0;
    case TextRun::Align::End: return room;
    case TextRun::Align::Center: break;
  }
  return room / 2;
}

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

}  // namespace

void SoftwareRenderer::render(const DisplayList& list, engine::Color background, PixelBuffer& frame) {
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
  const int size = static_cast<int>(std::lround(run.pixelSize));
  const int wrap = static_cast<int>(std::floor(run.box.width));
  const auto mask = text_.render(run.text, size, wrap, run.bold, run.horizontal);
  if (!mask) return;
  const float x = run.box.x + alignedOffset(run.horizontal, run.box.width - static_cast<float>(mask->width));
  const float y = run.box.y + alignedOffset(run.vertical, run.box.height - static_cast<float>(mask->height));
  const ScreenRect screen{0, 0, static_cast<float>(frame.width()), static_cast<float>(frame.height())};
  raster.drawMask(*mask, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), run.color, screen);
}

}  // namespace ripen::app
