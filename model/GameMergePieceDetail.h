#pragma once

#include <cstdint>
#include <memory>

#include "model/Direction.h"
#include "model/GamePiece.h"

namespace Quillmoor::Ripened {

// How one tile of a merging group travels to the merge cell.
class GameMergePieceDetail {
 public:
  GameMergePieceDetail(PiecePtr tile, std::int32_t column, std::int32_t row, Direction firstStep, std::int32_t steps,
                       float relativeSpeed)
      : piece(std::move(tile)), x(column), y(row), dir(firstStep), distance(steps), speed(relativeSpeed) {}

  // The direction is stored as its 32-bit value.
  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf(PiecesToNrbf& pieces) const;
  static std::shared_ptr<GameMergePieceDetail> fromNrbf(const NrbfObjectPtr& object, RecordsFromNrbf& records);

  PiecePtr piece;          // the very tile that was on the board
  std::int32_t x;          // its cell before the merge
  std::int32_t y;
  Direction dir;           // its first step towards the merge cell
  std::int32_t distance;   // Manhattan distance to the merge cell
  float speed;             // relative travel speed of the playback
};

}  // namespace Quillmoor::Ripened
