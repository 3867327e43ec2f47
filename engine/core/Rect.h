#pragma once

#include "engine/core/Vector.h"

namespace engine {

// An axis-aligned rectangle in screen or interface space: x grows to the right, y downwards,
// (x, y) is the top left corner.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  friend constexpr bool operator==(Rect, Rect) = default;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // Half-open on the right and bottom edges; an empty rectangle contains nothing.
  constexpr bool contains(Vector2 p) const {
    return width > 0 && height > 0 && p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
};

}  // namespace engine
