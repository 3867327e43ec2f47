/*
 * Computes which part of an image's rectangle a fill covers. fillPolygon settles the empty and
 * full cases first, then takes the corners of fillClipRect for a straight fill or builds a sector
 * with radialPolygon. The radial helpers measure angles from the start direction, with y pointing
 * down.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/log/Debug.h"

namespace engine {

namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

// Clockwise on screen, from the top left.
std::vector<Vector2> corners(Rect r) { return {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}}; }

// Screen space has y downwards, so a positive angle turns clockwise on screen.
Vector2 rotate(Vector2 v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector2 startDirection(Image::FillOrigin origin) {
  switch (origin) {
    case Image::FillOrigin::Left: return {-1, 0};
    case Image::FillOrigin::Right: return {1, 0};
    case Image::FillOrigin::Top: return {0, -1};
    case Image::FillOrigin::Bottom: break;
  }
  return {0, 1};
}

// Where the ray from the centre in direction d leaves the rectangle.
Vector2 edgePoint(Rect r, Vector2 d) {
  constexpr float kFar = std::numeric_limits<float>::max();
  // A zero component must not limit the ray. In a 100 x 50 rectangle, straight down gives ty = 25
  // and ends at the middle of the bottom edge.
  const float tx = d.x != 0 ? r.width / 2 / std::abs(d.x) : kFar;
  const float ty = d.y != 0 ? r.height / 2 / std::abs(d.y) : kFar;
  return r.center() + d * std::min(tx, ty);
}

// Angle from `from` to `to` in the sweep's direction, in [0, one turn).
float sweepAngle(Vector2 from, Vector2 to, float direction) {
  const float cross = from.x * to.y - from.y * to.x;
  const float dot = from.x * to.x + from.y * to.y;
  // From bottom (0, 1) to left (-1, 0) atan2 gives a quarter turn. Direction 1 keeps it; direction
  // -1 makes it negative, which becomes three quarters.
  float angle = std::atan2(cross, dot) * direction;
  if (angle < 0) angle += kTurn;
  return angle;
}

std::vector<Vector2> radialPolygon(Rect r, Vector2 start, float direction, float amount) {
  const float sweep = amount * kTurn;
  std::vector<std::pair<float, Vector2>> passed;
  for (Vector2 corner : corners(r)) {
    const float angle = sweepAngle(start, corner - r.center(), direction);
    // The bounds are strict because edgePoint already adds the points on both edge rays.
    if (angle > 0 && angle < sweep) passed.emplace_back(angle, corner);
  }
  // corners() begins at the top left wherever the sweep starts. On a square, half a turn clockwise
  // from the bottom passes bottom left at 45 degrees, then top left at 135.
  std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // With the centre first, a triangle fan from it covers the sector even past half a turn.
  std::vector<Vector2> polygon{r.center(), edgePoint(r, start)};
  for (const auto& [angle, corner] : passed) polygon.push_back(corner);
  polygon.push_back(edgePoint(r, rotate(start, sweep * direction)));
  return polygon;
}

}  // namespace

void Image::setFillAmount(float amount) {
  if (std::isnan(amount)) {
    Debug::LogWarning("Image '" + gameObject().name() + "': fill amount NaN counts as 0");
    amount = 0;
  }
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::fillClipRect(Rect rect) const {
  if (type_ != Type::Filled) return rect;
  const float a = fillAmount_;
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      // At width 200 and amount 0.25 this is a strip 50 wide, starting 150 from the left edge.
      if (fillOrigin_ == FillOrigin::Right) return {rect.xMax() - rect.width * a, rect.y, rect.width * a, rect.height};
      return {rect.x, rect.y, rect.width * a, rect.height};
    case FillMethod::Vertical:
      if (fillOrigin_ == FillOrigin::Top) return {rect.x, rect.y, rect.width, rect.height * a};
      return {rect.x, rect.yMax() - rect.height * a, rect.width, rect.height * a};
    case FillMethod::Radial360: break;
  }
  // A radial fill is not a rectangle, so its shape comes only from fillPolygon.
  return rect;
}

std::vector<Vector2> Image::fillPolygon(Rect rect) const {
  if (rect.width <= 0 || rect.height <= 0) return {};
  if (type_ == Type::Filled && fillAmount_ <= 0) return {};
  // A full turn must not reach radialPolygon, where the end ray would fall on the start ray.
  if (type_ != Type::Filled || fillAmount_ >= 1) return corners(rect);
  if (fillMethod_ != FillMethod::Radial360) return corners(fillClipRect(rect));
  return radialPolygon(rect, startDirection(fillOrigin_), fillClockwise_ ? 1.0f : -1.0f, fillAmount_);
}

}  // namespace engine
