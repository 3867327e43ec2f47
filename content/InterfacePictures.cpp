#include "content/InterfacePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

#include "content/PlayPalette.h"
#include "engine/render/Color.h"

namespace ripen::content {

namespace {

using engine::Color;

constexpr float kDetail = InterfacePictures::kDetail;

// Where a shape may cover pixels, in canvas units; beyond it the shape covers nothing.
struct Bounds {
  float left;
  float top;
  float right;
  float bottom;
};

// A shape: its signed distance in canvas units (negative inside) and its bounds. An exact
// distance changes by no more than the distance moved, so a pixel centre far inside or outside
// the shape tells the coverage of its neighbours.
template <class Distance>
struct Shape {
  Bounds bounds;
  Distance distance;
  bool exact = false;
};

// How much further than its distance from the edge a pixel must lie (in pixels) for its
// neighbours to be taken as covered like it: more than the rounding of the distance's floats.
constexpr float kSureMargin = 1.0f / 64;

// The canvas coordinate of the centre of picture pixel `index` along an axis.
float centreOf(int index) { return (static_cast<float>(index) + 0.5f) / kDetail; }

// The rows (or the columns) of a picture that a sketch paints. Where every shape of the picture
// is straight across a stretch of them (the middle of a box), only the first of the stretch
// is painted and stands for the others; where every shape is mirrored about the middle, the
// second half shows the first.
class Lines {
 public:
  // `count` lines, each painted.
  explicit Lines(int count) : Lines(count, 1, 0, false) {}
  // `count` lines; those whose centre lies within [from, to] canvas units form the straight
  // stretch, and with `mirrored` line i shows line count - 1 - i in the second half.
  Lines(int count, float from, float to, bool mirrored) {
    sourceOf_.reserve(static_cast<std::size_t>(count));
    bool inStretch = false;
    for (int i = 0; i < count; ++i) {
      if (mirrored && 2 * i >= count) {
        sourceOf_.push_back(sourceOf_[static_cast<std::size_t>(count - 1 - i)]);
        continue;
      }
      const float centre = centreOf(i);
      const bool straight = centre >= from && centre <= to;
      if (!straight || !inStretch) painted_.push_back(i);
      inStretch = straight;
      sourceOf_.push_back(static_cast<int>(painted_.size()) - 1);
    }
  }

  int paintedCount() const { return static_cast<int>(painted_.size()); }
  // The canvas coordinate of the centre of painted line `i`.
  float centre(std::size_t i) const { return centreOf(painted_[i]); }
  // For each line of the picture, the painted line that holds its pixels.
  const std::vector<int>& sourceOf() const { return sourceOf_; }
  // The painted lines whose centres lie within [from, to] canvas units, as [first, last).
  std::pair<std::size_t, std::size_t> within(float from, float to) const {
    const auto first = std::lower_bound(painted_.begin(), painted_.end(), from,
                                        [](int line, float value) { return centreOf(line) < value; });
    const auto last = std::upper_bound(first, painted_.end(), to,
                                       [](float value, int line) { return value < centreOf(line); });
    return {static_cast<std::size_t>(first - painted_.begin()), static_cast<std::size_t>(last - painted_.begin())};
  }

 private:
  std::vector<int> painted_;
  std::vector<int> sourceOf_;
};

// The straight stretch of a box centred at `centre` with half size `half` and corners of
// `radius` along one axis: there its coverage does not change along that axis. It keeps a
// canvas unit clear of the corners and of the edge's anti-aliasing.
std::pair<float, float> straightStretch(float centre, float half, float radius) {
  return {centre - half + radius + 1, centre + half - radius - 1};
}

// The value rounded to the nearest whole number, halves away from zero, as std::lround does
// for a value of at least 0 (adding 0.5 to a float is exact in double precision).
int roundHalfUp(float value) { return static_cast<int>(static_cast<double>(value) + 0.5); }

// sqrt(x² + y²), computed as the C library's hypotf computes it.
float length(float x, float y) {
  return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}

// RGBA pixels composited "over", with straight alpha; shapes are sampled at each painted pixel's centre.
class Sketch {
 public:
  Sketch(int width, int height) : Sketch(Lines(width * InterfacePictures::kDetail), Lines(height * InterfacePictures::kDetail)) {}
  Sketch(Lines columns, Lines rows)
      : columns_(std::move(columns)),
        rows_(std::move(rows)),
        rgba_(static_cast<std::size_t>(columns_.paintedCount()) * static_cast<std::size_t>(rows_.paintedCount()) * 4, 0) {}

  // Each pixel as its centre's coverage tells; with an exact distance, the pixels along the
  // row that lie nearer than a wholly covered (or wholly missed) pixel's distance from the edge
  // are covered (or missed) alike, and their distances are not worked out.
  template <class Distance>
  void paint(Color color, const Shape<Distance>& shape) {
    const auto [left, right] = columns_.within(shape.bounds.left, shape.bounds.right);
    const auto [top, bottom] = rows_.within(shape.bounds.top, shape.bounds.bottom);
    for (std::size_t y = top; y < bottom; ++y) {
      const float cy = rows_.centre(y);
      for (std::size_t x = left; x < right;) {
        const float cx = columns_.centre(x);
        const float d = shape.distance(cx, cy) * kDetail;
        over(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f) * color.a);
        ++x;
        const float sure = std::abs(d) - 0.5f - kSureMargin;
        if (!shape.exact || !(sure > 0)) continue;
        const float reach = cx + sure / kDetail;
        for (; x < right && columns_.centre(x) <= reach; ++x) {
          if (d < 0) over(x, y, color, color.a);
        }
      }
    }
  }

  std::shared_ptr<const engine::Picture> picture() {
    auto result = std::make_shared<engine::Picture>();
    result->setPixels(columns_.paintedCount(), rows_.paintedCount(), std::move(rgba_));
    result->repeat(columns_.sourceOf(), rows_.sourceOf());
    return result;
  }

 private:
  void over(std::size_t x, std::size_t y, Color color, float a) {
    if (a <= 0) return;
    std::uint8_t* p = rgba_.data() + (y * static_cast<std::size_t>(columns_.paintedCount()) + x) * 4;
    if (a == 1) {  // what the blend below gives then, without its divisions
      p[0] = static_cast<std::uint8_t>(roundHalfUp(color.r * 255));
      p[1] = static_cast<std::uint8_t>(roundHalfUp(color.g * 255));
      p[2] = static_cast<std::uint8_t>(roundHalfUp(color.b * 255));
      p[3] = 255;
      return;
    }
    const float below = p[3] / 255.0f;
    const float out = a + below * (1 - a);
    const auto channel = [&](std::uint8_t old, float value) {
      return static_cast<std::uint8_t>(roundHalfUp((value * a + old / 255.0f * below * (1 - a)) / out * 255));
    };
    p[0] = channel(p[0], color.r);
    p[1] = channel(p[1], color.g);
    p[2] = channel(p[2], color.b);
    p[3] = static_cast<std::uint8_t>(roundHalfUp(out * 255));
  }

  Lines columns_;
  Lines rows_;
  std::vector<std::uint8_t> rgba_;
};

// Bounds reach a canvas unit past a shape's edge: a pixel centre there is covered by nothing.
constexpr float kReach = 1;

auto box(float cx, float cy, float halfW, float halfH, float radius) {
  const auto distance = [=](float x, float y) {
    const float qx = std::abs(x - cx) - halfW + radius;
    const float qy = std::abs(y - cy) - halfH + radius;
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
  return Shape<decltype(distance)>{{cx - halfW - kReach, cy - halfH - kReach, cx + halfW + kReach, cy + halfH + kReach}, distance, true};
}

auto disc(float cx, float cy, float radius) {
  const auto distance = [=](float x, float y) { return length(x - cx, y - cy) - radius; };
  const float reach = radius + kReach;
  return Shape<decltype(distance)>{{cx - reach, cy - reach, cx + reach, cy + reach}, distance, true};
}

auto segment(float ax, float ay, float bx, float by, float halfWidth) {
  const auto distance = [=](float x, float y) {
    const float dx = bx - ax;
    const float dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return length(x - ax - t * dx, y - ay - t * dy) - halfWidth;
  };
  const float reach = halfWidth + kReach;
  return Shape<decltype(distance)>{
      {std::min(ax, bx) - reach, std::min(ay, by) - reach, std::max(ax, bx) + reach, std::max(ay, by) + reach}, distance, true};
}

// A ring arc from `start` to `end` degrees, clockwise from the top.
auto arc(float cx, float cy, float radius, float halfWidth, float start, float end) {
  const auto distance = [=](float x, float y) {
    float angle = std::atan2(x - cx, -(y - cy)) * 180 / std::numbers::pi_v<float>;
    if (angle < 0) angle += 360;
    if (angle >= start && angle <= end) return std::abs(length(x - cx, y - cy) - radius) - halfWidth;
    const auto endPoint = [&](float degrees) {
      const float r = degrees * std::numbers::pi_v<float> / 180;
      return length(x - cx - radius * std::sin(r), y - cy + radius * std::cos(r)) - halfWidth;
    };
    return std::min(endPoint(start), endPoint(end));
  };
  const float reach = radius + halfWidth + kReach;
  return Shape<decltype(distance)>{{cx - reach, cy - reach, cx + reach, cy + reach}, distance};
}

// An arrow head pointing at `pointing` degrees (clockwise from up), as three half planes; it
// lies within `size` of its centre.
auto triangle(float cx, float cy, float size, float pointing) {
  const float r = pointing * std::numbers::pi_v<float> / 180;
  const auto distance = [=](float x, float y) {
    const float ux = std::sin(r);
    const float uy = -std::cos(r);
    const float px = (x - cx) * ux + (y - cy) * uy;          // along the arrow
    const float py = -(x - cx) * uy + (y - cy) * ux;         // across it
    return std::max({px - size * 0.6f, -px - size * 0.4f, std::abs(py) * 0.9f + px * 0.55f - size * 0.45f});
  };
  const float reach = size + kReach;
  return Shape<decltype(distance)>{{cx - reach, cy - reach, cx + reach, cy + reach}, distance};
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

// A regular polygon of `sides` around (cx, cy) with a corner at the top, `radius` to its corners.
auto polygon(float cx, float cy, float radius, int sides) {
  const float apothem = radius * std::cos(std::numbers::pi_v<float> / static_cast<float>(sides));
  const auto distance = [=](float x, float y) {
    float furthest = -radius;
    for (int k = 0; k < sides; ++k) {
      const float normal = std::numbers::pi_v<float> * static_cast<float>(2 * k + 1) / static_cast<float>(sides);
      furthest = std::max(furthest, (x - cx) * std::sin(normal) - (y - cy) * std::cos(normal));
    }
    return furthest - apothem;
  };
  const float reach = radius + kReach;
  return Shape<decltype(distance)>{{cx - reach, cy - reach, cx + reach, cy + reach}, distance, true};
}

// The symbol of a tile value centred on (cx, cy), about `size` across.
void symbol(Sketch& sketch, Color ink, float cx, float cy, float size, int value) {
  const float half = size / 2;
  switch (value) {
    case 1: sketch.paint(ink, disc(cx, cy, half * 0.55f)); break;
    case 2: sketch.paint(ink, segment(cx - half, cy, cx + half, cy, size * 0.12f)); break;
    case 3: sketch.paint(ink, polygon(cx, cy + half * 0.2f, half * 1.05f, 3)); break;
    case 4: sketch.paint(ink, box(cx, cy, half * 0.8f, half * 0.8f, 1)); break;
    case 5: sketch.paint(ink, polygon(cx, cy + half * 0.05f, half, 5)); break;
    case 6: sketch.paint(ink, polygon(cx, cy, half, 6)); break;
    default: {
      const float stroke = size * 0.11f;
      sketch.paint(ink, box(cx - half * 0.55f, cy, stroke, half, 1));
      for (const float row : {-1.0f, 0.0f, 1.0f}) {
        sketch.paint(ink, box(cx + half * 0.05f, cy + row * (half - stroke), half * 0.6f, stroke, 1));
      }
    }
  }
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
    const float w = static_cast<float>(width) / 2;
    const float h = static_cast<float>(height) / 2;
    const auto r = static_cast<float>(radius);
    const float lift = lip ? kLipHeight / 2 : 0;
    // Both boxes share their straight middle and are mirrored left to right (and top to bottom
    // without the lip): only a corner and its edges are painted.
    const auto [left, right] = straightStretch(w, w, r);
    const auto [top, bottom] = straightStretch(h - lift, h - lift, r);
    Sketch sketch(Lines(width * InterfacePictures::kDetail, left, right, true),
                  Lines(height * InterfacePictures::kDetail, top, bottom, !lip));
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

std::shared_ptr<const engine::Picture> InterfacePictures::tile(int value) {
  static std::map<int, std::shared_ptr<const engine::Picture>> cache;
  return cached(cache, value, [&] {
    const auto& look = PlayPalette::kTiles[static_cast<std::size_t>(std::clamp(value, 1, 7) - 1)];
    constexpr float half = kTileSize / 2.0f;
    Sketch sketch(kTileSize, kTileSize);
    sketch.paint(look.tile, box(half, half, half, half, 6));
    symbol(sketch, look.ink, half, half, kTileSize * 0.5f, value);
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
