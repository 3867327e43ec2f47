/*
 * Rasterises shapes in software into an RGBA buffer that the caller owns. Each shape method works
 * out a bounding box and a signed distance function and passes both to paint, which turns distance
 * into coverage and blends pixel by pixel. Strokes are first cut into segments, which lets a
 * drawing be revealed by length. drawnClip connects this to video: it wraps a drawing function in
 * a generator that puts a fresh canvas over the buffer of the requested frame.
 */
#include "content/FrameCanvas.h"

#include <numbers>

namespace ripen::content {

namespace {

using engine::Color;
using engine::Vector2;

// Adding 0.5 makes the cast round to nearest: 0.5 becomes 128, not 127.
std::uint8_t toByte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }

float segmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const Vector2 ap = p - a;
  const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
  // The projection is clamped to the segment, so beyond an end the distance is to that end point,
  // which gives strokes their round caps. Equal end points would divide by zero, so t is then 0
  // and the distance is to the point itself.
  const float t = lengthSquared > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return (ap - ab * t).magnitude();
}

struct Segment {
  Vector2 a;
  Vector2 b;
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

// Does no bounds check: x and y must already lie inside the frame, as the loops in paint and veil
// ensure. The result is written fully opaque, since the colour's alpha only sets the strength of
// the mix.
void FrameCanvas::blend(int x, int y, Color color, float coverage) {
  const float a = coverage * color.a;
  if (a <= 0) return;
  std::uint8_t* p = rgba_ + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  p[0] = toByte(p[0] / 255.0f * (1 - a) + color.r * a);
  p[1] = toByte(p[1] / 255.0f * (1 - a) + color.g * a);
  p[2] = toByte(p[2] / 255.0f * (1 - a) + color.b * a);
  p[3] = 255;
}

void FrameCanvas::fillVertical(Color top, Color bottom) {
  for (int y = 0; y < height_; ++y) {
    // The divisor is at least 1, so a frame one row high does not divide by zero.
    const Color row = Color::lerp(top, bottom, static_cast<float>(y) / static_cast<float>(std::max(1, height_ - 1)));
    const std::uint8_t bytes[4] = {toByte(row.r), toByte(row.g), toByte(row.b), 255};
    std::uint8_t* p = rgba_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4;
    for (int x = 0; x < width_; ++x, p += 4) std::copy(bytes, bytes + 4, p);
  }
}

void FrameCanvas::veil(Color color, float amount) {
  if (amount <= 0) return;
  for (int y = 0; y < height_; ++y) {
    // An amount above 1 would give the old pixel a negative weight, hence the cap.
    for (int x = 0; x < width_; ++x) blend(x, y, color, std::min(amount, 1.0f));
  }
}

void FrameCanvas::disc(Vector2 centre, float radius, Color color) {
  // Coverage fades out half a pixel beyond the edge, so the box is one pixel larger on each side
  // to keep the soft rim.
  paint(centre.x - radius - 1, centre.y - radius - 1, centre.x + radius + 1, centre.y + radius + 1, color,
        [&](float x, float y) { return (Vector2{x, y} - centre).magnitude() - radius; });
}

void FrameCanvas::arc(Vector2 centre, float radius, float halfWidth, float start, float sweep, Color color) {
  if (sweep <= 0) return;
  constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
  auto at = [&](float degrees) {
    const float a = degrees / kDegrees;
    // The y axis points down, so the minus sign puts 0 degrees at the top and 90 at the right.
    return centre + Vector2{std::sin(a), -std::cos(a)} * radius;
  };
  const Vector2 first = at(start);
  const Vector2 last = at(start + sweep);
  const float reach = radius + halfWidth + 1;
  paint(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach, color, [&](float x, float y) {
    const Vector2 p = Vector2{x, y} - centre;
    float angle = std::atan2(p.x, -p.y) * kDegrees - start;
    // fmod keeps the sign of its input, so 720 is added first. With start at 270, a pixel straight
    // up gives -270, then 450, then 90 degrees into the sweep.
    angle = std::fmod(angle + 720, 360.0f);
    // Within the sweep the distance is to the ring; elsewhere it is to the nearer end point, which
    // forms the round ends.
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
  // Without segments the box below would keep its inverted start values.
  if (segments.empty()) return;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Segment& s : segments) {
    x0 = std::min({x0, s.a.x, s.b.x});
    y0 = std::min({y0, s.a.y, s.b.y});
    x1 = std::max({x1, s.a.x, s.b.x});
    y1 = std::max({y1, s.a.y, s.b.y});
  }
  const float reach = halfWidth + 1;
  paint(x0 - reach, y0 - reach, x1 + reach, y1 + reach, color, [&](float x, float y) {
    float d = 1e9f;
    // Taking the nearest of all segments and painting once keeps joints and crossings of a
    // translucent stroke from being blended twice.
    for (const Segment& s : segments) d = std::min(d, segmentDistance({x, y}, s.a, s.b));
    return d - halfWidth;
  });
}

}  // namespace ripen::content
