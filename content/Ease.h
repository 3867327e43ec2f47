#pragma once

#include <algorithm>

namespace ripen::content {

// Shapes of motion for drawn animation: each maps a share of time (clamped to 0..1) to a share
// of the movement.
class Ease {
 public:
  static float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
  // The share of [start, start + duration] that `t` has passed.
  static float progress(float t, float start, float duration) { return clamp01((t - start) / duration); }
  static float smooth(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
  }
  static float outCubic(float t) {
    const float u = 1 - clamp01(t);
    return 1 - u * u * u;
  }
  // Overshoots a little and settles, as a thing that pops into place.
  static float outBack(float t) {
    constexpr float kOvershoot = 1.9f;
    const float u = clamp01(t) - 1;
    return 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
  }
};

}  // namespace ripen::content
