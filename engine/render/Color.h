/*
 * A plain colour value with conversion from 8-bit channels and linear blending. Nothing here
 * clamps, so the [0, 1] range is up to the caller.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// Linear RGBA colour, components in [0, 1].
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  friend constexpr bool operator==(Color, Color) = default;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // Maps 0 to 0 and 255 to 1, so 51 becomes 0.2.
  static constexpr Color rgb(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8, std::uint8_t a8 = 255) {
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }
  // A t outside [0, 1] extrapolates: from 0 to 1 with t = 1.5 gives 1.5.
  static Color lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace engine
