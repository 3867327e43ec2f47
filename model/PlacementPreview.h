#pragma once

#include <cstdint>
#include <vector>

#include "model/GameBoard.h"
#include "model/GameMerge.h"

namespace Quillmoor::Ripened {

// What one placement of the piece to place would do, worked out without playing it
// (GameModel::previewPlacement).
struct PlacementPreview {
  bool fits = false;  // false: the piece does not fit there, and nothing else is filled in
  std::int32_t points = 0;  // what the turn would add to the score
  // Every merge of the turn, cascades and explosions included, in the order they would happen.
  std::vector<MergePtr> merges;
  // The playing board once the merges are done, before a next piece is dealt (which, in the
  // tutorial, also opens cells).
  BoardPtr board;
};

}  // namespace Quillmoor::Ripened
