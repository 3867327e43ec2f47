#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ripen::app {

// How the terminal shows a cell: three columns per cell, a bracket shape of its own around the
// value for each tile level, an ANSI colour for colour terminals, and a name for the legend.
class GlyphTable {
 public:
  struct Glyph {
    std::string text;        // three columns wide (plain ASCII)
    std::string_view color;  // SGR parameters such as "1;36"; empty: the terminal's default
    std::string_view name;
  };

  static constexpr std::int32_t EMPTY = 0;

  // Values 1 to 7, the tutorial blocker (-1) and EMPTY. Any other value, which no rule
  // produces, shows its number between question marks.
  static Glyph of(std::int32_t value);
  // The cell's three columns, in its colour when `color` is set; a blocker is then a shaded
  // block instead of "###".
  static std::string cell(std::int32_t value, bool color);
  // Two lines naming every glyph, each starting with `indent` and ending in "\n".
  // The tutorial blocker is listed only while blockers may be on the board.
  static std::string legend(bool color, bool withBlocker, const std::string& indent);

  // `text` wrapped in the SGR sequence and a reset; unchanged when `color` is off or `sgr` empty.
  static std::string paint(std::string_view text, std::string_view sgr, bool color);
};

}  // namespace ripen::app
