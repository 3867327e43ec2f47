#pragma once

#include <cstdint>

#include "model/ValueBoard.h"

namespace Quillmoor::Ripened {

// What one placement of the piece to place would do, worked out without playing it
// (GameModel::previewPlacement). Making one allocates nothing.
struct PlacementPreview {
  bool fits;  // false: the piece does not fit there, and nothing else happens
  std::int32_t points;  // what the turn would add to the score
  std::int32_t merges;  // the turn's merges, cascades and explosions included
  // The values on the playing board once the merges are done, before a next piece is dealt
  // (which, in the tutorial, also opens cells); the board as it is when the piece does not fit.
  ValueBoard board;
};

}  // namespace Quillmoor::Ripened
