#pragma once

#include <cstdint>
#include <vector>

#include "model/GameBoard.h"
#include "model/GameMerge.h"
#include "model/ModelEvents.h"
#include "model/TurnScore.h"
#include "model/ValueBoard.h"

namespace Quillmoor::Ripened {

// Resolves merges (MergeRules): three or more orthogonally connected equal tiles become one
// tile of the next value on the cell that started the search, which may cascade; a group of
// "E" tiles explodes and clears the 3 x 3 square around that cell. On a board of tiles it
// makes a GameMerge of every merge and announces every merge, explosion and combo streak as it
// happens; on a ValueBoard it only changes the values and adds up the turn's points, without
// allocating, so that a preview costs little.
class MergeResolver {
 public:
  // The fewest equal tiles that merge.
  static constexpr std::int32_t MERGE_THRESHOLD = 3;

  // `events` is not owned.
  explicit MergeResolver(ModelEvents& events) : events_(events) {}

  // Every merge started by the tiles of `piece` lying on `board` with its cell [0, 0] on
  // (startX, startY) (the offsets are its width and height), or by the single cell when both
  // offsets are 0; lowest value first, cascades included, in the order they happened.
  std::vector<MergePtr> resolve(GameBoard& board, const GameBoard& piece, std::int32_t startX, std::int32_t startY,
                                std::int32_t xOffset, std::int32_t yOffset);
  // Clears the in-board part of the 3 x 3 square around (x, y).
  void explode(GameBoard& board, std::int32_t x, std::int32_t y);

  // The same resolution on values, silently: `placed` are the cells a piece has just covered,
  // column by column (the list is sorted by value on the way).
  static TurnScore resolve(ValueBoard& board, ValueBoard::Cells& placed);

  // The connected group of equal tiles reached from (x, y), depth first over the neighbours
  // below, above, right, left, each tile once. The start tile is not marked first, so it is
  // collected when the search comes back to it; a tile without an equal neighbour yields
  // nothing.
  static void collectGroup(const GameBoard& board, std::int32_t x, std::int32_t y,
                           std::vector<GameBoard::Position>& alreadyMerged, std::vector<PiecePtr>& group);

 private:
  ModelEvents& events_;
  std::vector<PiecePtr> tiles_;  // the tiles of a group, kept for reuse
};

}  // namespace Quillmoor::Ripened
