#pragma once

#include <string_view>

#include "engine/render/Color.h"
#include "engine/render/Colored.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

// A filled shape in the world, drawn at its object's transform (position, rotation, scale):
// the tile symbols dot, line, triangle, rectangle, pentagon, hexagon and the letter E, each
// fitted into a box of size() world units (the rectangle fills the box, the dot is a disc
// across it, so they also serve as plain quads and circles). Higher sorting orders are drawn
// over lower ones; the front end owns the outlines.
class ShapeRenderer : public Component, public Colored {
 public:
  enum class Kind { Dot, Line, Triangle, Rectangle, Pentagon, Hexagon, LetterE };

  explicit ShapeRenderer(Kind kind = Kind::Rectangle, Color color = Color::white(), Vector2 size = {1, 1});

  Kind kind() const { return kind_; }
  void setKind(Kind kind) { kind_ = kind; }
  Color color() const override { return color_; }
  void setColor(Color color) override { color_ = color; }
  // Width and height of the shape's box in world units (before the transform's scale).
  Vector2 size() const { return size_; }
  void setSize(Vector2 size) { size_ = size; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  static std::string_view kindName(Kind kind);

 private:
  Kind kind_;
  Color color_;
  Vector2 size_;
  int sortingOrder_ = 0;
};

}  // namespace engine
