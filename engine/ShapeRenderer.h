#pragma once

#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Colored.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {

// A filled shape in the world, drawn at its object's transform: the tile symbols (dot, line,
// triangle, rectangle, pentagon, hexagon, the letter E) and plain quads and circles. Higher
// sorting orders are drawn over lower ones.
class ShapeRenderer : public Component, public Colored {
 public:
  enum class Kind { Dot, Line, Triangle, Rectangle, Pentagon, Hexagon, LetterE, Quad, Circle };

  explicit ShapeRenderer(Kind kind = Kind::Quad, Color color = Color::white(), Vector2 size = {1, 1});

  Kind kind() const { return kind_; }
  void setKind(Kind kind) { kind_ = kind; }
  Color color() const override { return color_; }
  void setColor(Color color) override { color_ = color; }
  // Width and height of the shape's box in world units (before the transform's scale).
  Vector2 size() const { return size_; }
  void setSize(Vector2 size) { size_ = size; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // The outline of a kind inside a 1 x 1 box centred on the origin, y up, counter-clockwise;
  // one closed polygon (non-zero fill). Circles and dots are 48-sided.
  static std::vector<Vector2> unitOutline(Kind kind);
  // The outline scaled to size() and placed by the transform (position, rotation, scale).
  std::vector<Vector2> worldOutline() const;
  static std::string_view kindName(Kind kind);

 private:
  Kind kind_;
  Color color_;
  Vector2 size_;
  int sortingOrder_ = 0;
};

}  // namespace engine
