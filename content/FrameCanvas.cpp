#include "content/FrameCanvas.h"

#include <array>
#include <cstring>
#include <limits>
#include <numbers>

namespace ripen::content {

namespace {

using engine::Color;
using engine::Vector2;

// Adding 0.5 makes the cast round to nearest: 0.5 becomes 128, not 127.
std::uint8_t toByte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }

// byte / 255.0f for every byte, so that a blend divides nothing.
const std::array<float, 256> kUnit = [] {
  std::array<float, 256> unit{};
  for (std::size_t i = 0; i < unit.size(); ++i) unit[i] = static_cast<float>(i) / 255.0f;
  return unit;
}();

std::uint8_t blended(std::uint8_t byte, float channel, float a) { return toByte(kUnit[byte] * (1 - a) + channel * a); }

// Distances that settle a pixel's coverage (0 and 1) without its exact distance, where a bound
// already shows the pixel far outside or deep inside a shape. The bounds keep a quarter of a
// pixel to spare beyond the half pixel of the anti-aliased edge, far more than the rounding of
// a squared distance, so every pixel they settle is one the exact distance settles the same.
constexpr float kOutside = 1e9f;
constexpr float kInside = -1e9f;
constexpr float kEdgeReach = 0.75f;

float squared(float value) { return value * value; }

// The squared distances from a point within which a pixel is surely covered, and beyond which
// it surely is not, for a shape whose distance at r from the point is max(inner - r, r - outer):
// a ring of `inner` to `outer` (inner may be below 0, where the ring is wider than its radius).
struct Band {
  float insideFrom;
  float insideTo;
  float outsideBelow;
  float outsideFrom;

  Band(float inner, float outer)
      : insideFrom(inner + kEdgeReach > 0 ? squared(inner + kEdgeReach) : -1),
        insideTo(outer >= kEdgeReach ? squared(outer - kEdgeReach) : -1),
        outsideBelow(inner >= kEdgeReach ? squared(inner - kEdgeReach) : -1),
        outsideFrom(outer + kEdgeReach > 0 ? squared(outer + kEdgeReach) : 0) {}
  // A disc, whose distance at r is r - radius.
  static Band disc(float radius) { return {-std::numeric_limits<float>::infinity(), radius}; }

  // kOutside or kInside where that is sure for a pixel at `squaredDistance`, else 0.
  float settled(float squaredDistance) const {
    if (squaredDistance >= outsideFrom || squaredDistance <= outsideBelow) return kOutside;
    if (squaredDistance >= insideFrom && squaredDistance <= insideTo) return kInside;
    return 0;
  }
};

struct Segment {
  Vector2 a;
  Vector2 b;
};

// From p to the nearest point of the segment.
Vector2 segmentOffset(Vector2 p, const Segment& s) {
  const Vector2 ab = s.b - s.a;
  const Vector2 ap = p - s.a;
  const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
  const float t = lengthSquared > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return ap - ab * t;
}

// The distance field of round-capped strokes along segments. A row looks only at the segments
// whose box, grown by `reach`, it crosses: a segment outside that box lies farther than `reach`
// from every pixel of the row, so it can only be the nearest where no pixel is covered.
class StrokeField {
 public:
  StrokeField(const std::vector<Segment>& segments, float halfWidth, float reach)
      : segments_(segments), halfWidth_(halfWidth), reach_(reach), band_(Band::disc(halfWidth)) {}

  float operator()(float x, float y) {
    if (y != rowY_) startRow(y);
    const Vector2 p{x, y};
    float nearest = kOutside;
    for (const Segment* s : row_) {
      if (x < std::min(s->a.x, s->b.x) - reach_ || x > std::max(s->a.x, s->b.x) + reach_) continue;
      nearest = std::min(nearest, segmentOffset(p, *s).sqrMagnitude());
    }
    if (nearest == kOutside) return kOutside;
    if (const float sure = band_.settled(nearest); sure != 0) return sure;
    float d = 1e9f;
    for (const Segment* s : row_) d = std::min(d, segmentOffset(p, *s).magnitude());
    return d - halfWidth_;
  }

 private:
  void startRow(float y) {
    rowY_ = y;
    row_.clear();
    for (const Segment& s : segments_) {
      if (y >= std::min(s.a.y, s.b.y) - reach_ && y <= std::max(s.a.y, s.b.y) + reach_) row_.push_back(&s);
    }
  }

  const std::vector<Segment>& segments_;
  float halfWidth_;
  float reach_;
  Band band_;
  float rowY_ = -1;
  std::vector<const Segment*> row_;
};

// The segments of the polylines up to `length` along them.
std::vector<Segment> segmentsUpTo(const std::vector<Polyline>& lines, float length) {
  std::vector<Segment> out;
  for (const Polyline& line : lines) {
    for (std::size_t i = 0; i + 1 < line.size() && length > 0; ++i) {
      const Vector2 a = line[i];
      Vector2 b = line[i + 1];
      const float step = (b - a).magnitude();
      // Cuts the last segment where the length runs out. With segments of 3 and 4 and a length of
      // 5, the first is kept whole and the second is cut at 2/4. The length then becomes negative,
      // which also stops the lines that follow.
      if (step > length) b = a + (b - a) * (length / step);
      out.push_back({a, b});
      length -= step;
    }
    if (line.size() == 1 && length > 0) out.push_back({line[0], line[0]});
  }
  return out;
}

float totalLength(const std::vector<Polyline>& lines) {
  float length = 0;
  for (const Polyline& line : lines) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) length += (line[i + 1] - line[i]).magnitude();
  }
  return length;
}

}  // namespace

std::shared_ptr<const engine::VideoClip> FrameCanvas::drawnClip(std::string name, int width, int height,
                                                                float frameRate, float seconds, Draw draw) {
  // Rounds instead of truncating, so a product that lands just under a whole number in floating
  // point does not lose a frame.
  const int frames = static_cast<int>(std::lround(seconds * frameRate));
  return engine::VideoClip::fromGenerator(std::move(name), width, height, frameRate, frames,
                                          [width, height, frameRate, draw](int index, std::uint8_t* rgba) {
                                            // The generator runs after this function has returned,
                                            // so it captures its values by copy. The canvas is
                                            // only a view of the buffer and keeps nothing between
                                            // frames.
                                            FrameCanvas canvas(rgba, width, height);
                                            draw(canvas, static_cast<float>(index) / frameRate);
                                          });
}

void FrameCanvas::blend(int x, int y, Color color, float coverage) {
  const float a = coverage * color.a;
  if (a <= 0) return;
  std::uint8_t* p = rgba_ + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  p[0] = blended(p[0], color.r, a);
  p[1] = blended(p[1], color.g, a);
  p[2] = blended(p[2], color.b, a);
  p[3] = 255;
}

void FrameCanvas::fillVertical(Color top, Color bottom) {
  for (int y = 0; y < height_; ++y) {
    const Color row = Color::lerp(top, bottom, static_cast<float>(y) / static_cast<float>(std::max(1, height_ - 1)));
    const std::uint8_t bytes[4] = {toByte(row.r), toByte(row.g), toByte(row.b), 255};
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    std::uint8_t* p = rgba_ + static_cast<std::size_t>(y) * rowBytes;
    if (y > 0 && std::equal(bytes, bytes + 4, p - rowBytes)) {  // most rows repeat the one above
      std::memcpy(p, p - rowBytes, rowBytes);
      continue;
    }
    for (int x = 0; x < width_; ++x, p += 4) std::copy(bytes, bytes + 4, p);
  }
}

void FrameCanvas::veil(Color color, float amount) {
  const float a = std::min(amount, 1.0f) * color.a;
  if (amount <= 0 || a <= 0) return;
  // The same blend for every pixel: each channel's 256 results once.
  std::array<std::array<std::uint8_t, 256>, 3> to{};
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    to[0][b] = blended(b, color.r, a);
    to[1][b] = blended(b, color.g, a);
    to[2][b] = blended(b, color.b, a);
  }
  std::uint8_t* p = rgba_;
  for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); i < n; ++i, p += 4) {
    p[0] = to[0][p[0]];
    p[1] = to[1][p[1]];
    p[2] = to[2][p[2]];
    p[3] = 255;
  }
}

void FrameCanvas::disc(Vector2 centre, float radius, Color color) {
  const Band band = Band::disc(radius);
  paint(centre.x - radius - 1, centre.y - radius - 1, centre.x + radius + 1, centre.y + radius + 1, color,
        [&](float x, float y) {
          const Vector2 p = Vector2{x, y} - centre;
          if (const float sure = band.settled(p.sqrMagnitude()); sure != 0) return sure;
          return p.magnitude() - radius;
        });
}

void FrameCanvas::arc(Vector2 centre, float radius, float halfWidth, float start, float sweep, Color color) {
  if (sweep <= 0) return;
  constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
  auto at = [&](float degrees) {
    const float a = degrees / kDegrees;
    return centre + Vector2{std::sin(a), -std::cos(a)} * radius;
  };
  const Vector2 first = at(start);
  const Vector2 last = at(start + sweep);
  const float reach = radius + halfWidth + 1;
  // The round ends lie on the circle, so no pixel beyond the band of a whole ring is covered;
  // within it a whole ring needs no angle.
  const Band ring(radius - halfWidth, radius + halfWidth);
  const bool whole = sweep >= 360;
  paint(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach, color, [&](float x, float y) {
    const Vector2 p = Vector2{x, y} - centre;
    const float sure = ring.settled(p.sqrMagnitude());
    if (sure == kOutside || (whole && sure == kInside)) return sure;
    if (whole) return std::abs(p.magnitude() - radius) - halfWidth;
    float angle = std::atan2(p.x, -p.y) * kDegrees - start;
    angle = std::fmod(angle + 720, 360.0f);
    if (angle <= sweep) return std::abs(p.magnitude() - radius) - halfWidth;
    const Vector2 q{x, y};
    return std::min((q - first).magnitude(), (q - last).magnitude()) - halfWidth;
  });
}

void FrameCanvas::polygon(Vector2 centre, float radius, int corners, Color color) {
  const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(corners);
  // The distance from the centre to the middle of a side: for a hexagon of radius 10 it is about
  // 8.66.
  const float apothem = radius * std::cos(step / 2);
  paint(centre.x - radius - 1, centre.y - radius - 1, centre.x + radius + 1, centre.y + radius + 1, color,
        [&](float x, float y) {
          const Vector2 p = Vector2{x, y} - centre;
          float d = -1e9f;
          for (int i = 0; i < corners; ++i) {
            const float a = step * (static_cast<float>(i) + 0.5f);  // the normals lie between the corners
            // The polygon is where all its half-planes overlap, so the largest of the side
            // distances decides.
            d = std::max(d, p.x * std::sin(a) - p.y * std::cos(a) - apothem);
          }
          return d;
        });
}

void FrameCanvas::roundedBox(Vector2 centre, Vector2 halfSize, float cornerRadius, Color color) {
  paint(centre.x - halfSize.x - 1, centre.y - halfSize.y - 1, centre.x + halfSize.x + 1, centre.y + halfSize.y + 1, color,
        [&](float x, float y) {
          // Measures from the centre of the corner's circle. With a half size of 10 and a corner
          // radius of 3, a point 12 right of the centre has qx = 5 and qy = -7, which gives 5 - 3
          // = 2 pixels outside.
          const float qx = std::abs(x - centre.x) - halfSize.x + cornerRadius;
          const float qy = std::abs(y - centre.y) - halfSize.y + cornerRadius;
          const float outside = Vector2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.magnitude();
          return outside + std::min(std::max(qx, qy), 0.0f) - cornerRadius;
        });
}

void FrameCanvas::strokes(const std::vector<Polyline>& lines, float halfWidth, Color color, float reveal) {
  const auto segments = segmentsUpTo(lines, totalLength(lines) * std::clamp(reveal, 0.0f, 1.0f));
  if (segments.empty()) return;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Segment& s : segments) {
    x0 = std::min({x0, s.a.x, s.b.x});
    y0 = std::min({y0, s.a.y, s.b.y});
    x1 = std::max({x1, s.a.x, s.b.x});
    y1 = std::max({y1, s.a.y, s.b.y});
  }
  const float reach = halfWidth + 1;
  paint(x0 - reach, y0 - reach, x1 + reach, y1 + reach, color, StrokeField(segments, halfWidth, reach));
}

}  // namespace ripen::content
