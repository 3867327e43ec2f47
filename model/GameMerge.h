#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/Direction.h"
#include "model/GameBoard.h"
#include "model/GameMergePieceDetail.h"

namespace Quillmoor::Ripened {

// One merge: a group of `count` tiles of `value` that became one tile of value + 1 on the
// merge cell, or, for value 7, exploded. The stored record also has a member `pieces` (a
// list of tiles) that is never filled: it is always written as null and not kept here.
class GameMerge {
 public:
  // Records the group's movement from `board` as it is before the merge changes it.
  GameMerge(std::int32_t mergedValue, std::int32_t mergeAtX, std::int32_t mergeAtY, const GameBoard& board,
            const std::vector<PiecePtr>& merge);
  // A record as stored, or as the game controller builds one for a wand upgrade.
  GameMerge(std::int32_t mergedValue, std::int32_t tiles, std::vector<GameMergePieceDetail> details)
      : value(mergedValue), count(tiles), mergePieceDetails(std::move(details)) {}

  // First step of the tile at (x, y) towards (mergeAtX, mergeAtY): towards its only equal
  // group neighbour when it does not touch the merge cell's tile, else towards the merge cell.
  static Direction getRelativeDirection(const GameBoard& board, const std::vector<PiecePtr>& merge,
                                        std::int32_t mergeAtX, std::int32_t mergeAtY, std::int32_t x, std::int32_t y);
  static std::int32_t distanceHeuristic(std::int32_t x, std::int32_t y, std::int32_t x2, std::int32_t y2);

  // Stored as value, count, pieces (always null) and mergePieceDetails.
  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf(PiecesToNrbf& pieces) const;
  static std::shared_ptr<GameMerge> fromNrbf(const NrbfObjectPtr& object, RecordsFromNrbf& records);

  std::int32_t value;
  std::int32_t count;
  std::vector<GameMergePieceDetail> mergePieceDetails;  // one per tile, in group order
};

using MergePtr = std::shared_ptr<GameMerge>;

}  // namespace Quillmoor::Ripened
