/*
 * Merges the groups that a placed piece has formed, changing the board in place so that each
 * search sees the result of the merges before it. resolve walks the piece's cells in the order
 * given by placedPositions, and resolveFrom does one merge and then calls itself for the cascade.
 * Each merge is appended before its cascade starts, which keeps the shared result list in the
 * order of events.
 */
#include "model/MergeResolver.h"

#include <algorithm>

#include "foundation/Events.h"

namespace Quillmoor::Ripened {

std::vector<MergePtr> MergeResolver::resolve(GameBoard& board, const GameBoard& piece, std::int32_t startX,
                                             std::int32_t startY, std::int32_t xOffset, std::int32_t yOffset) {
  std::vector<MergePtr> result;
  if (xOffset == 0 && yOffset == 0) {
    resolveFrom(board, startX, startY, result);  // one position cannot make a combo streak
    return result;
  }
  std::int32_t mergesFound = 0;
  for (const GameBoard::Position& at : placedPositions(board, piece, startX, startY, xOffset, yOffset)) {
    // Counts the placed cells that started a merge, not the cascades below them: a pair whose two
    // tiles both merge sends one streak event, with 2.
    if (resolveFrom(board, at.x, at.y, result) && ++mergesFound >= 2) send(Events::ON_COMBO_STREAK, mergesFound);
  }
  return result;
}

std::vector<GameBoard::Position> MergeResolver::placedPositions(const GameBoard& board, const GameBoard& piece,
                                                                std::int32_t startX, std::int32_t startY,
                                                                std::int32_t xOffset, std::int32_t yOffset) const {
  std::vector<GameBoard::Position> positions;
  for (std::int32_t x = startX; x < startX + xOffset; ++x) {
    for (std::int32_t y = startY; y < startY + yOffset; ++y) {
      // The piece cell is the board cell minus the start: with the start at (2, 3), board cell (3,
      // 3) reads piece cell (1, 0).
      if (board.isInBounds0based(x, y) && piece.isInBounds0based(x - startX, y - startY) &&
          piece.pieces(x - startX, y - startY)) {
        positions.push_back({x, y});
      }
    }
  }
  const auto valueOn = [&](const GameBoard::Position& p) {
    const PiecePtr& tile = board.pieces(p.x, p.y);
    return tile ? tile->value : 0;
  };
  // Lowest first lets a low merge feed a higher one: a placed 1 that merges into a 2 can take the
  // placed 2 beside it into its cascade. That cell is then empty and starts nothing.
  std::stable_sort(positions.begin(), positions.end(),
                   [&](const GameBoard::Position& a, const GameBoard::Position& b) { return valueOn(a) < valueOn(b); });
  return positions;
}

// Merges the group reached from (x, y) if it has at least three tiles, appending the merge and
// its cascade to `result`; false when nothing merged. The group's cells are emptied; the
// group either explodes (value 7) or leaves one upgraded tile on (x, y), which alone can start
// the cascade.
bool MergeResolver::resolveFrom(GameBoard& board, std::int32_t x, std::int32_t y, std::vector<MergePtr>& result) {
  const PiecePtr& start = board.pieces(x, y);
  if (!start) return false;
  bool equalNeighbour = false;
  board.forEachNeighbour(x, y, [&](std::int32_t, std::int32_t, const PiecePtr& n) { equalNeighbour |= n && n->value == start->value; });
  if (!equalNeighbour) return false;  // the common case: no group to search for
  visitedCells_.clear();
  group_.clear();
  collectGroup(board, x, y, visitedCells_, group_);
  // For a lone pair the search collects the neighbour, then the start on the way back: two tiles,
  // one too few.
  if (static_cast<std::int32_t>(group_.size()) < MERGE_THRESHOLD) return false;
  auto merge = std::make_shared<GameMerge>(group_.front()->value, x, y, board, group_);
  // The cascade fills this buffer again, so from here on only the merge's own details are used.
  group_.clear();
  result.push_back(merge);
  send(Events::ON_BEFORE_MERGE, merge);
  for (const GameMergePieceDetail& detail : merge->mergePieceDetails) board.setPiece(detail.x, detail.y, nullptr);
  if (merge->value == GamePiece::E) {
    explode(board, x, y);
    send(Events::ON_AFTER_MERGE, merge);
    return true;
  }
  // Must follow the emptying, because (x, y) is itself a cell of the group. Three tiles of value 2
  // leave a 3 here.
  board.setPiece(x, y, std::make_shared<GamePiece>(merge->value + 1));
  send(Events::ON_AFTER_MERGE, merge);
  // Each merge takes at least three tiles and leaves at most one, so the recursion ends.
  for (const GameMergePieceDetail& detail : merge->mergePieceDetails) resolveFrom(board, detail.x, detail.y, result);
  return true;
}

void MergeResolver::explode(GameBoard& board, std::int32_t x, std::int32_t y) {
  // Gathered before the square is cleared, so that both events can carry the tiles. After a merge
  // the group's own cells are already empty and are not listed.
  std::vector<PiecePtr> cleared;
  for (std::int32_t bx = x - 1; bx <= x + 1; ++bx) {
    for (std::int32_t by = y - 1; by <= y + 1; ++by) {
      if (board.isInBounds0based(bx, by) && board.pieces(bx, by)) cleared.push_back(board.pieces(bx, by));
    }
  }
  send(Events::ON_BEFORE_BOMB, x, y, cleared);
  for (std::int32_t bx = x - 1; bx <= x + 1; ++bx) {
    for (std::int32_t by = y - 1; by <= y + 1; ++by) {
      if (board.isInBounds0based(bx, by)) board.setPiece(bx, by, nullptr);
    }
  }
  send(Events::ON_AFTER_BOMB, x, y, std::move(cleared));
}

void MergeResolver::collectGroup(const GameBoard& board, std::int32_t x, std::int32_t y,
                                 std::vector<GameBoard::Position>& alreadyMerged, std::vector<PiecePtr>& group) {
  const PiecePtr& start = board.pieces(x, y);
  if (!start) return;
  const std::int32_t value = start->value;
  board.forEachNeighbour(x, y, [&](std::int32_t nx, std::int32_t ny, const PiecePtr& n) {
    if (!n || n->value != value) return;
    const GameBoard::Position at{nx, ny};
    if (std::find(alreadyMerged.begin(), alreadyMerged.end(), at) != alreadyMerged.end()) return;
    group.push_back(n);
    // Marked before the recursion; otherwise two equal neighbours would keep finding each other
    // without end.
    alreadyMerged.push_back(at);
    collectGroup(board, nx, ny, alreadyMerged, group);
  });
}

}  // namespace Quillmoor::Ripened
