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

void SoftwareRenderer::measure(const DisplayList& list, PixelBuffer& frame, std::vector<PixelRect>& reach) {
  text_.frameStarts();
  const Rasterizer raster(frame);
  reach.clear();
  reach.reserve(list.size());
  for (const DisplayList::Item& item : list.items()) reach.push_back(reachOf(raster, item.shape, frame));
}

void SoftwareRenderer::redraw(const DisplayList& list, std::span<const PixelRect> reach, engine::Color background,
                              PixelRect area, PixelBuffer& frame) {
  area = area.intersection({0, 0, frame.width(), frame.height()});
  if (area.empty()) return;
  frame.fill(area, background);
  Rasterizer raster(frame);
  raster.setClip(area);
  const auto& items = list.items();
  for (std::size_t i = 0; i < items.size() && i < reach.size(); ++i) {
    if (reach[i].intersects(area)) draw(raster, items[i].shape, frame);
  }
}

void SoftwareRenderer::draw(Rasterizer& raster, const DisplayList::Shape& shape, const PixelBuffer& frame) {
  std::visit(Overloaded{
                 [&](const FillPolygon& p) { raster.fillPolygon(p.points, p.color); },
                 [&](const FillCircle& c) { raster.fillCircle(c.center, c.radius, c.color); },
                 [&](const TextRun& t) {
                   if (const auto text = place(t, frame)) raster.drawMask(*text->mask, text->x, text->y, t.color, text->clip);
                 },
                 [&](const DrawPicture& p) { raster.drawPicture(p.picture, p.dest, p.tint, p.clip); },
             },
             shape);
}

PixelRect SoftwareRenderer::reachOf(const Rasterizer& raster, const DisplayList::Shape& shape, const PixelBuffer& frame) {
  return std::visit(Overloaded{
                        [&](const FillPolygon& p) { return raster.polygonBounds(p.points, p.color); },
                        [&](const FillCircle& c) { return raster.circleBounds(c.center, c.radius, c.color); },
                        [&](const TextRun& t) {
                          const auto text = place(t, frame);
                          return text ? raster.maskBounds(*text->mask, text->x, text->y, t.color, text->clip) : PixelRect{};
                        },
                        [&](const DrawPicture& p) { return raster.pictureBounds(p.picture, p.dest, p.clip); },
                    },
                    shape);
}

std::optional<SoftwareRenderer::PlacedText> SoftwareRenderer::place(const TextRun& run, const PixelBuffer& frame) {
  if (run.color.a <= 0) return std::nullopt;
  if (!std::isfinite(run.pixelSize) || !std::isfinite(run.box.x) || !std::isfinite(run.box.y)) return std::nullopt;
  const int size = static_cast<int>(std::lround(std::clamp(run.pixelSize, 0.0f, kMaxTextPixels)));
  const int wrap = static_cast<int>(std::floor(std::clamp(run.box.width, 0.0f, kMaxTextPixels)));
  auto mask = text_.render(run.text, TextStyle{run.font, size, wrap, run.bold, run.horizontal});
  if (!mask) return std::nullopt;
  const float x = run.box.x + alignedOffset(run.horizontal, run.box.width - static_cast<float>(mask->width));
  const float y = run.box.y + alignedOffset(run.vertical, run.box.height - static_cast<float>(mask->height));
  // Text placed beyond any screen would not fit an int.
  if (std::fabs(x) > kMaxTextPixels || std::fabs(y) > kMaxTextPixels) return std::nullopt;
  const ScreenRect screen{0, 0, static_cast<float>(frame.width()), static_cast<float>(frame.height())};
  return PlacedText{std::move(mask), static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), screen};
}

}  // namespace ripen::app
