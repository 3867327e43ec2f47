/*
 * Draws the interface's pictures in memory from simple shapes, so that no image files are needed
 * for them. Each shape is a function giving a point's signed distance to its edge; Sketch turns
 * these distances into pixel coverage and blends the colours one layer over another. The order of
 * paint calls is therefore the order of depth, with later shapes on top. The public functions keep
 * finished pictures in static maps keyed by their arguments, so a repeated request returns the
 * same shared picture. These maps have no lock, so calls belong on one thread.
 */
#include "content/InterfacePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

#include "content/PlayPalette.h"
#include "engine/render/Color.h"

namespace ripen::content {

namespace {

using engine::Color;
using Distance = std::function<float(float x, float y)>;

// RGBA pixels composited "over", with straight alpha; shapes are signed distances in canvas
// units (negative inside), sampled at each pixel centre.
class Sketch {
 public:
  // Sizes come in canvas units and are stored in pixels, kDetail to a unit. The members must stay
  // declared in this order, since the buffer's size is computed from the first two. All zeros
  // means a fully transparent picture.
  Sketch(int width, int height) : width_(width * InterfacePictures::kDetail), height_(height * InterfacePictures::kDetail),
                                  rgba_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

  void paint(Color color, const Distance& distance) {
    constexpr float k = InterfacePictures::kDetail;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        // The pixel centre is converted to canvas units for the shape, and the distance back to
        // pixels. Coverage then falls from 1 to 0 over one pixel: a centre on the edge gets 0.5,
        // one half a pixel inside gets 1. This smooths the outline equally at any detail.
        const float d = distance((static_cast<float>(x) + 0.5f) / k, (static_cast<float>(y) + 0.5f) / k) * k;
        over(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f) * color.a);
      }
    }
  }

  // The pixels are moved out, so this is the last call on a sketch.
  std::shared_ptr<const engine::Picture> picture() {
    auto result = std::make_shared<engine::Picture>();
    result->setPixels(width_, height_, std::move(rgba_));
    result->fold();
    return result;
  }

 private:
  void over(int x, int y, Color color, float a) {
    // Besides saving work, this keeps `out` above zero for the division below.
    if (a <= 0) return;
    std::uint8_t* p = rgba_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    const float below = p[3] / 255.0f;
    const float out = a + below * (1 - a);
    const auto channel = [&](std::uint8_t old, float value) {
      // Dividing by the resulting alpha keeps the colour straight. Half coverage over an empty
      // pixel gives alpha 0.5 with the full colour, where a plain mix would darken the edge.
      return static_cast<std::uint8_t>(std::lround((value * a + old / 255.0f * below * (1 - a)) / out * 255));
    };
    p[0] = channel(p[0], color.r);
    p[1] = channel(p[1], color.g);
    p[2] = channel(p[2], color.b);
    p[3] = static_cast<std::uint8_t>(std::lround(out * 255));
  }

  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
};

// Takes half sizes. The rectangle is shrunk by the radius, measured, and grown again, which rounds
// the corners. With halves of 22 and radius 7, the middle of the right side gives qx = 7 and a
// distance of 0, while the square corner gives about 2.9 and lies outside. The radius should not
// exceed either half size.
Distance box(float cx, float cy, float halfW, float halfH, float radius) {
  return [=](float x, float y) {
    const float qx = std::abs(x - cx) - halfW + radius;
    const float qy = std::abs(y - cy) - halfH + radius;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Distance disc(float cx, float cy, float radius) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Distance segment(float ax, float ay, float bx, float by, float halfWidth) {
  return [=](float x, float y) {
    const float dx = bx - ax;
    const float dy = by - ay;
    // Finds the nearest point on the line as a fraction from a to b; the clamp gives round ends.
    // The two ends must differ, or this divides by zero.
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - ax - t * dx, y - ay - t * dy) - halfWidth;
  };
}

// A ring arc from `start` to `end` degrees, clockwise from the top.
Distance arc(float cx, float cy, float radius, float halfWidth, float start, float end) {
  return [=](float x, float y) {
    // With y growing downwards, these swapped arguments give 0 at the top and 90 on the right. The
    // left half comes out negative and is shifted to between 180 and 360, so `start` must not
    // exceed `end` and an arc cannot run across the top.
    float angle = std::atan2(x - cx, -(y - cy)) * 180 / std::numbers::pi_v<float>;
    if (angle < 0) angle += 360;
    if (angle >= start && angle <= end) return std::abs(std::hypot(x - cx, y - cy) - radius) - halfWidth;
    const auto endPoint = [&](float degrees) {
      const float r = degrees * std::numbers::pi_v<float> / 180;
      return std::hypot(x - cx - radius * std::sin(r), y - cy + radius * std::cos(r)) - halfWidth;
    };
    // Outside the angles the distance is to the nearer end point, which gives the arc round ends.
    return std::min(endPoint(start), endPoint(end));
  };
}

Distance triangle(float cx, float cy, float size, float pointing) {
  // An arrow head pointing at `pointing` degrees (clockwise from up), as three half planes.
  const float r = pointing * std::numbers::pi_v<float> / 180;
  return [=](float x, float y) {
    const float ux = std::sin(r);
    const float uy = -std::cos(r);
    const float px = (x - cx) * ux + (y - cy) * uy;          // along the arrow
    const float py = -(x - cx) * uy + (y - cy) * ux;         // across it
    // For size 22 the head reaches 13.2 forward and 8.8 back. The front plane cuts the tip off at
    // a width of about 6. The factors 0.9 and 0.55 form a vector of length about 1.05, so the
    // slanted sides are close to true distances and get smooth edges.
    return std::max({px - size * 0.6f, -px - size * 0.4f, std::abs(py) * 0.9f + px * 0.55f - size * 0.45f});
  };
}

// One tile of the given value as the board shows it: a rounded square in its colour with its symbol.
void tile(Sketch& sketch, float cx, float cy, int value) {
  // Values start at 1 and the table at 0. Only 1 and 2 have a symbol here, a dot and a dash;
  // another value would give a bare square.
  const auto& look = PlayPalette::kTiles[static_cast<std::size_t>(value - 1)];
  sketch.paint(look.tile, box(cx, cy, 22, 22, 7));
  if (value == 1) sketch.paint(look.ink, disc(cx, cy, 6));
  if (value == 2) sketch.paint(look.ink, segment(cx - 10, cy, cx + 10, cy, 3));
}

const Color kArrow = PlayPalette::kHintInk;
// The lower edge of a box, which the tint darkens with the box's own colour.
constexpr Color kLip = Color::rgb(206, 200, 196);
// In canvas units; roundedBox leaves this much of the lip showing below the face.
constexpr float kLipHeight = 4;

// A pair of tiles, an arrow and a board of three by three cells. The arrow's head begins at about
// 261, just before the shaft ends at 262, so no gap shows. Cells are 24 wide at a pitch of 28,
// leaving 4 between them.
std::shared_ptr<const engine::Picture> dragPicture() {
  Sketch sketch(InterfacePictures::kTutorialWidth, InterfacePictures::kTutorialHeight);
  tile(sketch, 110, 60, 1);
  tile(sketch, 158, 60, 1);
  sketch.paint(kArrow, segment(200, 60, 262, 60, 4));
  sketch.paint(kArrow, triangle(270, 60, 22, 90));
  sketch.paint(PlayPalette::kBoardFrame, box(330, 60, 44, 44, 8));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) sketch.paint(PlayPalette::kCell, box(302.0f + 28.0f * static_cast<float>(i), 32.0f + 28.0f * static_cast<float>(j), 12, 12, 3));
  }
  return sketch.picture();
}

// Three tiles of value 1 lead to one of value 2.
std::shared_ptr<const engine::Picture> ripenPicture() {
  Sketch sketch(InterfacePictures::kTutorialWidth, InterfacePictures::kTutorialHeight);
  tile(sketch, 70, 60, 1);
  tile(sketch, 118, 60, 1);
  tile(sketch, 166, 60, 1);
  sketch.paint(kArrow, segment(206, 60, 262, 60, 4));
  sketch.paint(kArrow, triangle(270, 60, 22, 90));
  tile(sketch, 326, 60, 2);
  return sketch.picture();
}

std::shared_ptr<const engine::Picture> turnPicture() {
  Sketch sketch(InterfacePictures::kTutorialWidth, InterfacePictures::kTutorialHeight);
  tile(sketch, 176, 60, 1);
  tile(sketch, 224, 60, 2);
  sketch.paint(kArrow, arc(200, 60, 52, 4, 20, 160));
  // The head sits where the arc ends: 2.8 radians is about 160 degrees. It points at 250, which is
  // 160 plus 90, the direction of clockwise travel there.
  sketch.paint(kArrow, triangle(200 + 52 * std::sin(2.8f), 60 - 52 * std::cos(2.8f), 20, 250));
  return sketch.picture();
}

// Runs `make` only when the key is new. Nothing is ever removed, so each distinct key holds its
// picture until the program ends.
template <class Key, class Make>
std::shared_ptr<const engine::Picture> cached(std::map<Key, std::shared_ptr<const engine::Picture>>& cache, const Key& key,
                                              Make make) {
  auto found = cache.find(key);
  if (found == cache.end()) found = cache.emplace(key, make()).first;
  return found->second;
}

}  // namespace

std::shared_ptr<const engine::Picture> InterfacePictures::roundedBox(int width, int height, int radius, bool lip) {
  static std::map<std::tuple<int, int, int, bool>, std::shared_ptr<const engine::Picture>> cache;
  return cached(cache, std::tuple{width, height, radius, lip}, [&] {
    Sketch sketch(width, height);
    const float w = static_cast<float>(width) / 2;
    const float h = static_cast<float>(height) / 2;
    const auto r = static_cast<float>(radius);
    // Moving the centre up by 2 and taking 2 off the half height makes the face run from 0 to
    // height - 4, with the lip visible below. The face is white so that the image's colour tints
    // it fully.
    const float lift = lip ? kLipHeight / 2 : 0;
    if (lip) sketch.paint(kLip, box(w, h, w, h, r));
    sketch.paint(Color::white(), box(w, h - lift, w, h - lift, r));
    return sketch.picture();
  });
}

// Half the height serves as the corner radius, giving round ends, and as the knob's distance from
// its end. At 88 x 48 the knob has radius 19 and its centre at x = 24 when off and 64 when on. The
// shadow is painted first, 1.5 lower, so that only its rim shows.
std::shared_ptr<const engine::Picture> InterfacePictures::switchPill(int width, int height, bool on) {
  static std::map<std::tuple<int, int, bool>, std::shared_ptr<const engine::Picture>> cache;
  return cached(cache, std::tuple{width, height, on}, [&] {
    Sketch sketch(width, height);
    const float w = static_cast<float>(width) / 2;
    const float h = static_cast<float>(height) / 2;
    sketch.paint(on ? PlayPalette::kTiles[5].tile : PlayPalette::kBoardFrame, box(w, h, w, h, h));
    const float knobX = on ? static_cast<float>(width) - h : h;
    sketch.paint(PlayPalette::kShadow, disc(knobX, h + 1.5f, h - 5));
    sketch.paint(PlayPalette::kHintButton, disc(knobX, h, h - 5));
    return sketch.picture();
  });
}

// Steps other than 1 and 2 all give the turning picture, each cached under its own number.
std::shared_ptr<const engine::Picture> InterfacePictures::tutorial(int step) {
  static std::map<int, std::shared_ptr<const engine::Picture>> cache;
  return cached(cache, step, [&] {
    switch (step) {
      case 1: return dragPicture();
      case 2: return ripenPicture();
      default: return turnPicture();
    }
  });
}

}  // namespace ripen::content
