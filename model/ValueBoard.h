#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "model/GameBoard.h"

namespace Quillmoor::Ripened {

// The values on a board's cells without the tiles themselves: what a preview of a placement
// works on. It lives in a fixed array, so making, copying and changing one never allocates.
// Cells are addressed as on GameBoard; addressing one outside the grid throws
// std::out_of_range.
class ValueBoard {
 public:
  // The playing board is the largest.
  static constexpr std::int32_t MAX_SIZE = 5;
  static constexpr std::size_t MAX_CELLS = MAX_SIZE * MAX_SIZE;

  // A list of cells, each of a board at most once: at most MAX_CELLS, else
  // std::length_error.
  class Cells {
   public:
    void push_back(const GameBoard::Position& cell) {
      if (size_ == cells_.size()) throwFull();
      cells_[size_++] = cell;
    }
    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    GameBoard::Position* begin() { return cells_.data(); }
    GameBoard::Position* end() { return cells_.data() + size_; }
    const GameBoard::Position* begin() const { return cells_.data(); }
    const GameBoard::Position* end() const { return cells_.data() + size_; }

   private:
    [[noreturn]] static void throwFull();

    std::array<GameBoard::Position, MAX_CELLS> cells_;  // the first size_ are the list
    std::size_t size_ = 0;
  };

  // The values of `board`'s tiles; std::invalid_argument for a board larger than MAX_SIZE.
  explicit ValueBoard(const GameBoard& board) : ValueBoard(board, 0) {}
  // The values of `board`'s tiles as they would lie after `quarterTurns` rotateBoard calls.
  ValueBoard(const GameBoard& board, int quarterTurns);

  std::int32_t size() const { return size_; }
  bool isInBounds0based(std::int32_t x, std::int32_t y) const { return x >= 0 && x < size_ && y >= 0 && y < size_; }
  bool occupied(std::int32_t x, std::int32_t y) const { return values_[checkedIndex(x, y)] != EMPTY; }
  // The value of the tile on an occupied cell.
  std::int32_t valueAt(std::int32_t x, std::int32_t y) const { return values_[checkedIndex(x, y)]; }
  void put(std::int32_t x, std::int32_t y, std::int32_t value) { values_[checkedIndex(x, y)] = value; }
  void clear(std::int32_t x, std::int32_t y) { values_[checkedIndex(x, y)] = EMPTY; }

  // Calls visit(nx, ny) for each in-grid orthogonal neighbour, in GameBoard's order.
  template <class Visit>
  void forEachNeighbour(std::int32_t x, std::int32_t y, Visit&& visit) const {
    checkedIndex(x, y);
    static constexpr std::int32_t dx[] = {0, 0, 1, -1};
    static constexpr std::int32_t dy[] = {1, -1, 0, 0};
    for (int i = 0; i < 4; ++i) {
      if (isInBounds0based(x + dx[i], y + dy[i])) visit(x + dx[i], y + dy[i]);
    }
  }

  bool operator==(const ValueBoard&) const = default;

 private:
  static constexpr std::int32_t EMPTY = std::numeric_limits<std::int32_t>::min();  // no tile has it

  std::size_t checkedIndex(std::int32_t x, std::int32_t y) const {
    if (!isInBounds0based(x, y)) throwOutside(x, y);
    return static_cast<std::size_t>(x * size_ + y);
  }
  [[noreturn]] void throwOutside(std::int32_t x, std::int32_t y) const;

  std::int32_t size_;
  std::array<std::int32_t, MAX_CELLS> values_;  // cell (x, y) at x * size + y; the rest EMPTY
};

}  // namespace Quillmoor::Ripened
