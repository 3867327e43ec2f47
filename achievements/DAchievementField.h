#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Quillmoor::Ripened {

// The counters that achievements watch. A condition names its counter by the member name
// ("pieces", "one", ..., "E", "rotate", "recycleBin", "magicWand"); the value of a tile
// field is the tile value it counts.
enum class DAchievementField : std::int32_t {
  pieces = 0,  // tiles merged, of any value
  one = 1,     // dots merged
  two = 2,     // lines
  three = 3,   // triangles
  four = 4,    // rectangles
  five = 5,    // pentagons
  six = 6,     // hexagons
  E = 7,       // E tiles merged (exploding groups)
  rotate = 8,        // rotations of the next piece
  recycleBin = 9,    // next pieces thrown away
  magicWand = 10,    // successful magic wand uses
};

// The counter name of a field: its member name.
std::string_view fieldName(DAchievementField field);
// The field counting merged tiles of `value`, for values 1 to 7.
std::optional<DAchievementField> fieldOfTileValue(std::int32_t value);

}  // namespace Quillmoor::Ripened
