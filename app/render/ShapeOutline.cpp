/*
 * Builds the corner lists of the tile shapes once, during static initialisation, and hands out
 * views of them that stay valid until the program ends. Static initialisers elsewhere must not
 * rely on the lists being filled yet.
 */
#include "app/render/ShapeOutline.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace ripen::app {

namespace {

std::vector<engine::Vector2> regular(int corners) {
  std::vector<engine::Vector2> points;
  for (int i = 0; i < corners; ++i) {
    // Corner 0 is at (0, 0.5); for six corners the next is at 30 degrees, about (0.433, 0.25).
    const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * i / corners;  // clockwise from the top
    points.push_back({static_cast<float>(0.5 * std::cos(angle)), static_cast<float>(0.5 * std::sin(angle))});
  }
  return points;
}

constexpr float kLineThickness = 0.18f;
constexpr int kDiscCorners = 48;

const std::vector<engine::Vector2> kDot = regular(kDiscCorners);
const std::vector<engine::Vector2> kLine = {
    {-0.5f, kLineThickness / 2}, {0.5f, kLineThickness / 2}, {0.5f, -kLineThickness / 2}, {-0.5f, -kLineThickness / 2}};
const std::vector<engine::Vector2> kTriangle = regular(3);
const std::vector<engine::Vector2> kRectangle = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
const std::vector<engine::Vector2> kPentagon = regular(5);
const std::vector<engine::Vector2> kHexagon = regular(6);
// Concave: a vertical line at x = 0.2 passes through three separate bars, so a turned letter needs
// a fill that handles several spans per line.
const std::vector<engine::Vector2> kLetterE = {
    {-0.35f, 0.5f},   {0.35f, 0.5f},  {0.35f, 0.3f},   {-0.12f, 0.3f},  {-0.12f, 0.1f},  {0.25f, 0.1f},
    {0.25f, -0.1f},   {-0.12f, -0.1f}, {-0.12f, -0.3f}, {0.35f, -0.3f}, {0.35f, -0.5f}, {-0.35f, -0.5f}};

}  // namespace

std::span<const engine::Vector2> ShapeOutline::of(Kind kind) {
  switch (kind) {
    case Kind::Dot: return kDot;
    case Kind::Line: return kLine;
    case Kind::Triangle: return kTriangle;
    case Kind::Rectangle: return kRectangle;
    case Kind::Pentagon: return kPentagon;
    case Kind::Hexagon: return kHexagon;
    case Kind::LetterE: break;
  }
  // Reached for LetterE and for a value outside the enum.
  return kLetterE;
}

}  // namespace ripen::app
