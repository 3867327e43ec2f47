#pragma once

#include <cstdint>
#include <vector>

#include "model/GameBoard.h"
#include "model/GameMerge.h"
#include "model/ModelEvents.h"

namespace Quillmoor::Ripened {

// Resolves merges on the board it is given: three or more orthogonally connected equal tiles
// become one tile of the next value on the cell that started the search, which may cascade;
// a group of "E" tiles explodes and clears the 3 x 3 square around that cell. With events it
// announces every merge, explosion and combo streak as it happens; without, it only changes
// the board, so that a copy of a board shows what a placement would do.
class MergeResolver {
 public:
  // The fewest equal tiles that merge.
  static constexpr std::int32_t MERGE_THRESHOLD = 3;

  // `events` is not owned; null resolves silently.
  explicit MergeResolver(ModelEvents* events) : events_(events) {}

  // Every merge started by the tiles of `piece` lying on `board` with its cell [0, 0] on
  // (startX, startY) (the offsets are its width and height), or by the single cell when both
  // offsets are 0; lowest value first, cascades included, in the order they happened.
  std::vector<MergePtr> resolve(GameBoard& board, const GameBoard& piece, std::int32_t startX, std::int32_t startY,
                                std::int32_t xOffset, std::int32_t yOffset);
  // Clears the in-board part of the 3 x 3 square around (x, y).
  void explode(GameBoard& board, std::int32_t x, std::int32_t y);

  // The connected group of equal tiles reached from (x, y), depth first over the neighbours
  // below, above, right, left, each tile once. The start tile is not marked first, so it is
  // collected when the search comes back to it; a tile without an equal neighbour yields
  // nothing.
  static void collectGroup(const GameBoard& board, std::int32_t x, std::int32_t y,
                           std::vector<GameBoard::Position>& alreadyMerged, std::vector<PiecePtr>& group);

 private:
  std::vector<GameBoard::Position> placedPositions(const GameBoard& board, const GameBoard& piece, std::int32_t startX,
                                                   std::int32_t startY, std::int32_t xOffset,
                                                   std::int32_t yOffset) const;
  bool resolveFrom(GameBoard& board, std::int32_t x, std::int32_t y, std::vector<MergePtr>& result);
  template <class... Args>
  void send(const std::string& eventName, Args&&... args) {
    if (events_) events_->send(eventName, std::forward<Args>(args)...);
  }

  ModelEvents* events_;
  // Buffers of the group search, kept for reuse (no event is sent while they are in use).
  std::vector<GameBoard::Position> visitedCells_;
  std::vector<PiecePtr> group_;
};

}  // namespace Quillmoor::Ripened
