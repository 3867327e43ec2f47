#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/GamePiece.h"
#include "model/RandomSource.h"

namespace Quillmoor::Ripened {

// A square grid of tiles: the 5 x 5 playing board, the 2 x 2 piece board the player holds, or
// the 1 x 1 board of a wand upgrade. Cell (x, y) is column x from the left and row y from the
// top; "below" is y + 1. Empty cells hold null. Addressing a cell outside the grid throws
// std::out_of_range. Copying a board copies the grid, not the tiles: both copies then share
// the tile objects.
class GameBoard {
 public:
  struct Position {
    std::int32_t x;
    std::int32_t y;
    bool operator==(const Position&) const = default;
  };

  // Occurrence weights of the values 1 to 7 in the next-piece draw.
  static constexpr std::array<float, 7> occurencePercentages{100, 100, 100, 100, 100, 50, 25};

  explicit GameBoard(std::int32_t size);

  std::int32_t size() const { return size_; }
  const PiecePtr& pieces(std::int32_t x, std::int32_t y) const { return cells_[checkedIndex(x, y)]; }
  void setPiece(std::int32_t x, std::int32_t y, PiecePtr piece) { cells_[checkedIndex(x, y)] = std::move(piece); }

  // Distinct values of the occupied cells in order of first appearance, scanning column by
  // column, each from the top.
  std::vector<std::int32_t> GetBoardDistinctValues() const;
  std::int32_t GetBoardPiecesCount() const;
  bool isBoardFull() const;
  // The first cell (same scan order) holding that very tile object.
  std::optional<Position> getPiecePosition(const PiecePtr& gamePiece) const;

  // Calls visit(nx, ny, contents) for each in-grid orthogonal neighbour, empty ones included,
  // in the order below, above, right, left.
  template <class Visit>
  void forEachNeighbour(std::int32_t x, std::int32_t y, Visit&& visit) const {
    checkedIndex(x, y);
    static constexpr std::int32_t dx[] = {0, 0, 1, -1};
    static constexpr std::int32_t dy[] = {1, -1, 0, 0};
    for (int i = 0; i < 4; ++i) {
      const std::int32_t nx = x + dx[i];
      const std::int32_t ny = y + dy[i];
      if (isInBounds0based(nx, ny)) visit(nx, ny, cells_[index(nx, ny)]);
    }
  }

  bool isInBounds0based(std::int32_t x, std::int32_t y) const { return x >= 0 && x < size_ && y >= 0 && y < size_; }

  // Whether every tile of boardToMerge, with its cell [0, 0] at (posX, posY), lands on an
  // empty cell inside this board. Empty cells of boardToMerge may hang over the edge.
  bool IsValidMerge(const GameBoard& boardToMerge, std::int32_t posX, std::int32_t posY) const;
  // Puts the very tile objects of boardToMerge onto this board; false (and no change) when
  // the placement is not valid.
  bool Merge(const GameBoard& boardToMerge, std::int32_t posX, std::int32_t posY);

  // A clockwise quarter turn in place: the new cell [x, y] holds the old [y, size - 1 - x].
  void rotateBoard();
  // The cell whose content lies on `cell` after `quarterTurns` rotateBoard calls on a board
  // of edge `size`.
  static Position cellBefore(std::int32_t size, Position cell, int quarterTurns) {
    for (int turn = 0; turn < quarterTurns % 4; ++turn) cell = {cell.y, size - 1 - cell.x};
    return cell;
  }

  // Rows from the top, each followed by "\r\n"; "0" empty, "E" for 7, else the value.
  std::string asString() const;

  // The first piece of every game: 1 at [0, 0], 2 at [1, 0].
  static std::shared_ptr<GameBoard> getInitialPieceBoard();

  // Draws the next piece from the values 1..m, m the largest of existingBoardPieces (1 to 7,
  // else std::invalid_argument), weighted by occurencePercentages. Takes r1 (first tile),
  // rs (rs <= singlePiecePropability: single tile) and, for a pair, r2 (second tile, a
  // different value) from random. With m = 1 no second value exists: the draw then returns
  // the single tile 1 and takes no r2.
  static std::shared_ptr<GameBoard> getPieceBoard(const std::vector<std::int32_t>& existingBoardPieces,
                                                  float singlePiecePropability, RandomSource& random);

  // Stored as the grid `pieces` ([x, y]) and `size`.
  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf(PiecesToNrbf& pieces) const;
  static std::shared_ptr<GameBoard> fromNrbf(const NrbfObjectPtr& object, RecordsFromNrbf& records);

 private:
  std::size_t index(std::int32_t x, std::int32_t y) const { return static_cast<std::size_t>(x * size_ + y); }
  std::size_t checkedIndex(std::int32_t x, std::int32_t y) const {
    if (!isInBounds0based(x, y)) throwOutside(x, y);
    return index(x, y);
  }
  [[noreturn]] void throwOutside(std::int32_t x, std::int32_t y) const;

  std::int32_t size_;
  std::vector<PiecePtr> cells_;  // column by column: cell (x, y) at x * size + y
};

using BoardPtr = std::shared_ptr<GameBoard>;

}  // namespace Quillmoor::Ripened
