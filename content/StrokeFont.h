#pragma once

#include <string_view>
#include <vector>

#include "content/FrameCanvas.h"

namespace ripen::content {

// The capital letters of the intro's words (Q U I L M O R P E N), drawn as pen strokes, so
// that the clips need no font: a letter is a few polylines in a box one unit high.
class StrokeFont {
 public:
  struct Glyph {
    std::vector<Polyline> strokes;  // in pixels
    engine::Vector2 centre;         // of the letter's box
  };

  // The letters of `word` with capitals `capHeight` pixels high and `gap` pixels between
  // letters, the word centred on `centre`. Letters the font lacks are left out.
  static std::vector<Glyph> layout(std::string_view word, engine::Vector2 centre, float capHeight, float gap);
};

}  // namespace ripen::content
