/*
 * Maps a cell value to three columns of text, with colour only when asked for, using constant
 * tables and no state. of() picks the glyph, cell() paints it, and legend() builds its lines from
 * both, so the legend shows the same glyphs as the cells it explains.
 */
#include "app/text/GlyphTable.h"

#include <array>

#include "model/GamePiece.h"

namespace ripen::app {

namespace {

using Quillmoor::Ripened::GamePiece;

struct Level {
  const char* text;
  const char* color;
  const char* name;
};

// Index v - 1 for the tile levels 1 to 7.
constexpr std::array<Level, 7> kLevels{{
    {"(1)", "1;37", "dot"},
    {"-2-", "1;36", "line"},
    {"/3\\", "1;32", "triangle"},
    {"[4]", "1;33", "rectangle"},
    {"<5>", "1;35", "pentagon"},
    {"{6}", "1;31", "hexagon"},
    {"*E*", "1;97;41", "E: three or more explode"},
}};

constexpr Level kBlocker{"###", "90", "blocked (tutorial)"};
constexpr Level kEmpty{" . ", "2", "empty"};
constexpr const char* kShade = "\u2591\u2591\u2591";

}  // namespace

GlyphTable::Glyph GlyphTable::of(std::int32_t value) {
  if (value >= 1 && value <= GamePiece::E) {
    // Level 1 reads entry 0 and level 7 entry 6. The range check has to come first, because 0 or
    // -1 would wrap to a huge index in the cast.
    const Level& level = kLevels[static_cast<std::size_t>(value - 1)];
    return {level.text, level.color, level.name};
  }
  if (value == GamePiece::BLOCKER) return {kBlocker.text, kBlocker.color, kBlocker.name};
  if (value == EMPTY) return {kEmpty.text, kEmpty.color, kEmpty.name};
  // Keeping just the last digit holds the width at three columns: 12 shows as "?2?".
  const std::string number = std::to_string(value);
  return {"?" + number.substr(number.size() - 1) + "?", "", "unknown"};
}

std::string GlyphTable::cell(std::int32_t value, bool color) {
  const Glyph glyph = of(value);
  // The shade is three characters but nine bytes in UTF-8, so its width cannot be taken from the
  // string's size.
  if (color && value == GamePiece::BLOCKER) return paint(kShade, glyph.color, true);
  return paint(glyph.text, glyph.color, color);
}

std::string GlyphTable::legend(bool color, bool withBlocker, const std::string& indent) {
  std::string text = indent;
  for (std::int32_t value = 1; value < GamePiece::E; ++value) {
    // Level 6 ends the first line; E and the blocker share the second.
    text += cell(value, color) + " " + std::string(of(value).name) + (value + 1 < GamePiece::E ? "  " : "\n");
  }
  text += indent + cell(GamePiece::E, color) + " " + std::string(of(GamePiece::E).name);
  if (withBlocker) text += "  " + cell(GamePiece::BLOCKER, color) + " " + std::string(kBlocker.name);
  return text + "\n";
}

std::string GlyphTable::paint(std::string_view text, std::string_view sgr, bool color) {
  if (!color || sgr.empty()) return std::string(text);
  return "\x1b[" + std::string(sgr) + "m" + std::string(text) + "\x1b[0m";
}

}  // namespace ripen::app
