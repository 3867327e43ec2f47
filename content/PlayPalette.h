#pragma once

#include <array>

#include "engine/render/Color.h"
#include "engine/render/ShapeRenderer.h"

namespace ripen::content {

// The look of the play scene: a calm paper background, a sand board, and one soft colour and
// one symbol per tile value, the symbol dark on the light tiles and gold on the "E".
struct PlayPalette {
  struct TileLook {
    engine::ShapeRenderer::Kind symbol;
    engine::Color tile;
    engine::Color ink;
  };

  static constexpr engine::Color kBackground = engine::Color::rgb(243, 239, 230);
  static constexpr engine::Color kBoardFrame = engine::Color::rgb(214, 204, 186);
  static constexpr engine::Color kCell = engine::Color::rgb(229, 222, 208);
  static constexpr engine::Color kShadow = engine::Color::rgb(60, 50, 40, 70);
  static constexpr engine::Color kMark = engine::Color::rgb(214, 84, 72);
  static constexpr engine::Color kHintButton = engine::Color::rgb(250, 246, 236);
  static constexpr engine::Color kHintInk = engine::Color::rgb(91, 74, 114);

  // By value - 1.
  static constexpr std::array<TileLook, 7> kTiles{{
      {engine::ShapeRenderer::Kind::Dot, engine::Color::rgb(168, 195, 160), engine::Color::rgb(52, 58, 50)},
      {engine::ShapeRenderer::Kind::Line, engine::Color::rgb(156, 195, 213), engine::Color::rgb(44, 56, 66)},
      {engine::ShapeRenderer::Kind::Triangle, engine::Color::rgb(230, 200, 143), engine::Color::rgb(70, 56, 34)},
      {engine::ShapeRenderer::Kind::Rectangle, engine::Color::rgb(229, 159, 138), engine::Color::rgb(74, 42, 34)},
      {engine::ShapeRenderer::Kind::Pentagon, engine::Color::rgb(183, 166, 211), engine::Color::rgb(48, 38, 66)},
      {engine::ShapeRenderer::Kind::Hexagon, engine::Color::rgb(111, 168, 160), engine::Color::rgb(28, 50, 48)},
      {engine::ShapeRenderer::Kind::LetterE, engine::Color::rgb(91, 74, 114), engine::Color::rgb(242, 210, 122)},
  }};
};

}  // namespace ripen::content
