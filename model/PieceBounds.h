#pragma once

#include <cstdint>
#include <optional>

#include "model/GameBoard.h"

namespace Quillmoor::Ripened {

// The smallest rectangle of cells that holds every tile of a piece board. The terminal shows
// and places a piece by this rectangle, so a turned pair is put down where it is seen.
struct PieceBounds {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;

  // nullopt for a board without tiles.
  static std::optional<PieceBounds> of(const GameBoard& piece);
};

}  // namespace Quillmoor::Ripened
