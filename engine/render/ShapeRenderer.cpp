/*
 * Stores a shape's kind, colour and size and maps each kind to a fixed name.
 */
#include "engine/render/ShapeRenderer.h"

namespace engine {

ShapeRenderer::ShapeRenderer(Kind kind, Color color, Vector2 size) : kind_(kind), color_(color), size_(size) {}

std::string_view ShapeRenderer::kindName(Kind kind) {
  switch (kind) {
    case Kind::Dot: return "Dot";
    case Kind::Line: return "Line";
    case Kind::Triangle: return "Triangle";
    case Kind::Rectangle: return "Rectangle";
    case Kind::Pentagon: return "Pentagon";
    case Kind::Hexagon: return "Hexagon";
    // Leaves the switch for the final return, which also covers a value outside the enum.
    case Kind::LetterE: break;
  }
  return "LetterE";
}

}  // namespace engine
