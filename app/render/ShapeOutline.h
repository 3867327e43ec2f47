#pragma once

#include <span>

#include "engine/core/Vector.h"

namespace ripen::app {

// The outlines of the tile shapes in a unit box centred on the origin (x right, y up):
// regular polygons are inscribed in the circle of diameter 1 with a corner on top, the
// rectangle fills the box, the line is a flat bar across it and the dot is a disc.
class ShapeOutline {
 public:
  enum class Kind { Dot, Line, Triangle, Rectangle, Pentagon, Hexagon, LetterE };

  static std::span<const engine::Vector2> of(Kind kind);
};

}  // namespace ripen::app
