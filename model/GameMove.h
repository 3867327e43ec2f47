#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/GameBoard.h"
#include "model/GameMerge.h"

namespace Quillmoor::Ripened {

// One turn: the piece board that was placed (its tiles are the very tiles put on the playing
// board), where its cell [0, 0] went, and every merge it caused in the order they happened.
class GameMove {
 public:
  GameMove(BoardPtr nextBoard, std::int32_t x, std::int32_t y, std::vector<MergePtr> turnMerges)
      : placedBoard(std::move(nextBoard)), placedOnX(x), placedOnY(y), merges(std::move(turnMerges)) {}

  BoardPtr placedBoard;
  std::int32_t placedOnX;
  std::int32_t placedOnY;
  std::vector<MergePtr> merges;

  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf(PiecesToNrbf& pieces) const;
  static std::shared_ptr<GameMove> fromNrbf(const NrbfObjectPtr& object, RecordsFromNrbf& records);
};

using MovePtr = std::shared_ptr<GameMove>;

}  // namespace Quillmoor::Ripened
