#pragma once

#include <cstdint>

namespace Quillmoor::Ripened {

// First step of a merging tile, as an angle in degrees counter-clockwise from the rightward
// direction on screen (row 0 at the top). None and West share 0: the tile that stays on the
// merge cell and a step to the right look the same to the playback.
enum class Direction : std::int32_t {
  North = 90,
  South = 270,
  East = 180,
  West = 0,
  None = 0,
};

}  // namespace Quillmoor::Ripened
