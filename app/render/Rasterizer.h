#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "app/render/AlphaMask.h"
#include "app/render/DisplayList.h"
#include "app/render/PixelBuffer.h"
#include "app/render/PixelRect.h"

namespace ripen::app {

// Fills shapes into a PixelBuffer with source-over blending. Edges are anti-aliased:
// polygons by four sub-scanlines with exact horizontal coverage, circles by distance.
// Drawing may be limited to a clip rectangle: the pixels inside it come out exactly as
// without the clip, and no pixel outside it is touched.
class Rasterizer {
 public:
  explicit Rasterizer(PixelBuffer& target);

  // Limits what the following calls draw to `clip` (within the target).
  void setClip(PixelRect clip);

  void fillPolygon(std::span<const ScreenPoint> points, engine::Color color);
  void fillCircle(ScreenPoint center, float radius, engine::Color color);
  void fillRect(ScreenRect rect, engine::Color color);
  // Scales the picture into dest (nearest sample), multiplied by tint, drawing only inside clip.
  void drawPicture(const PictureRef& picture, ScreenRect dest, engine::Color tint, ScreenRect clip);
  // Blends `color` through the mask's coverage with the mask's top left corner at (x, y).
  void drawMask(const AlphaMask& mask, int x, int y, engine::Color color, ScreenRect clip);

  // The pixels the call of the same shape may touch, whatever the clip; empty when it draws
  // nothing.
  PixelRect polygonBounds(std::span<const ScreenPoint> points, engine::Color color) const;
  PixelRect circleBounds(ScreenPoint center, float radius, engine::Color color) const;
  PixelRect pictureBounds(const PictureRef& picture, ScreenRect dest, ScreenRect clip) const;
  PixelRect maskBounds(const AlphaMask& mask, int x, int y, engine::Color color, ScreenRect clip) const;

 private:
  // One span of a polygon's sub-scanline, limited to the polygon's columns [x0, x1]: it covers
  // [from, to), touching the pixels first to last.
  struct Span {
    float from;
    float to;
    int first;
    int last;
  };

  // Where the number of spans over a row's pixels changes: by delta from column x on.
  struct Step {
    int x;
    int delta;
  };
  // A colour as the blending takes it: channels 0..255, alpha 0..255 before coverage, and
  // the alpha of a whole pixel.
  struct Ink {
    std::uint32_t r;
    std::uint32_t g;
    std::uint32_t b;
    float alpha;
    std::uint32_t fullAlpha;
  };

  // A picture's source bytes (0 to 255) as they blend under one tint.
  struct TintTable {
    engine::Color tint;
    std::array<std::uint32_t, 256> r;
    std::array<std::uint32_t, 256> g;
    std::array<std::uint32_t, 256> b;
    std::array<std::uint32_t, 256> a;
    bool identity;  // every byte stays as it is (an untinted picture)
  };

  static Ink inkOf(engine::Color color);
  void drawStraightRow(std::uint8_t* dst, const std::uint8_t* src, int count);

  const TintTable& tintTable(engine::Color tint);
  void addSpan(float from, float to, int x0, int x1);
  float endCoverage(int x) const;
  void blendRow(int y, int x1, engine::Color color);
  void blendCoverage(std::uint8_t* p, const Ink& ink, float cover);
  void blendRun(std::uint8_t* row, int x0, int x1, const Ink& ink, float cover);
  void blendSpan(int y, int x0, int x1, const float* coverage, engine::Color color);
  void blendPixel(std::uint8_t* p, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t alpha);

  PixelBuffer& target_;
  PixelRect clip_;
  std::vector<float> coverage_;
  std::vector<Span> spans_;   // the current row's, in drawing order
  std::vector<int> ends_;     // the current row's span ends, sorted, each once
  std::vector<Step> steps_;   // the current row's, sorted by column
  std::vector<int> sourceColumns_;  // the picture column of each target column drawn
  std::unique_ptr<TintTable> tintTable_;
};

}  // namespace ripen::app
