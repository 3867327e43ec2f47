#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/media/VideoClip.h"
#include "engine/render/Color.h"

namespace ripen::content {

using Polyline = std::vector<engine::Vector2>;

// Draws anti-aliased shapes into one RGBA frame of a video clip (rows top to bottom, y down):
// shapes are signed distance fields, and a pixel is covered by how far its centre lies inside.
class FrameCanvas {
 public:
  FrameCanvas(std::uint8_t* rgba, int width, int height) : rgba_(rgba), width_(width), height_(height) {}

  // A clip of `seconds` whose frame i is what `draw` draws at i / frameRate seconds, drawn
  // when a player shows it.
  using Draw = void (*)(FrameCanvas& canvas, float seconds);
  static std::shared_ptr<const engine::VideoClip> drawnClip(std::string name, int width, int height, float frameRate,
                                                            float seconds, Draw draw);

  int width() const { return width_; }
  int height() const { return height_; }

  void fillVertical(engine::Color top, engine::Color bottom);
  // Blends every pixel towards `color` by `amount` (0 to 1).
  void veil(engine::Color color, float amount);

  // Blends `color` over the pixels of the box [x0, x1) x [y0, y1) by the coverage of the
  // signed distance that `distance(x, y)` gives at each pixel centre (negative inside).
  template <class Distance>
  void paint(float x0, float y0, float x1, float y1, engine::Color color, Distance distance) {
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(width_, static_cast<int>(std::ceil(x1)));
    const int bottom = std::min(height_, static_cast<int>(std::ceil(y1)));
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        blend(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
      }
    }
  }

  void disc(engine::Vector2 centre, float radius, engine::Color color);
  // An arc of a circle with round ends: `sweep` degrees clockwise from `start` (0 at the top).
  void arc(engine::Vector2 centre, float radius, float halfWidth, float start, float sweep, engine::Color color);
  // A regular polygon with a corner at the top; `radius` to the corners.
  void polygon(engine::Vector2 centre, float radius, int corners, engine::Color color);
  void roundedBox(engine::Vector2 centre, engine::Vector2 halfSize, float cornerRadius, engine::Color color);
  // Round-capped strokes along the polylines; with `reveal` < 1 only that share of their
  // total length is drawn, in order, as if written by a pen.
  void strokes(const std::vector<Polyline>& lines, float halfWidth, engine::Color color, float reveal = 1);

 private:
  void blend(int x, int y, engine::Color color, float coverage);

  std::uint8_t* rgba_;
  int width_;
  int height_;
};

}  // namespace ripen::content
