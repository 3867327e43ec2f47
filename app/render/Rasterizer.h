#pragma once

#include <span>
#include <vector>

#include "app/render/AlphaMask.h"
#include "app/render/DisplayList.h"
#include "app/render/PixelBuffer.h"

namespace ripen::app {

// Fills shapes into a PixelBuffer with source-over blending. Edges are anti-aliased:
// polygons by four sub-scanlines with exact horizontal coverage, circles by distance.
class Rasterizer {
 public:
  explicit Rasterizer(PixelBuffer& target);

  void fillPolygon(std::span<const ScreenPoint> points, engine::Color color);
  void fillCircle(ScreenPoint center, float radius, engine::Color color);
  void fillRect(ScreenRect rect, engine::Color color);
  // Scales the picture into dest (nearest sample), multiplied by tint, drawing only inside clip.
  void drawPicture(const PictureRef& picture, ScreenRect dest, engine::Color tint, ScreenRect clip);
  // Blends `color` through the mask's coverage with the mask's top left corner at (x, y).
  void drawMask(const AlphaMask& mask, int x, int y, engine::Color color, ScreenRect clip);

 private:
  void blendSpan(int y, int x0, int x1, const float* coverage, engine::Color color);
  void blendPixel(std::uint8_t* p, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t alpha);

  PixelBuffer& target_;
  std::vector<float> coverage_;
};

}  // namespace ripen::app
