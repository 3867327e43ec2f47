#include "model/ValueBoard.h"

#include <stdexcept>
#include <string>

namespace Quillmoor::Ripened {

void ValueBoard::Cells::throwFull() { throw std::length_error("ValueBoard: more cells than a board has"); }

ValueBoard::ValueBoard(const GameBoard& board, int quarterTurns) : size_(board.size()) {
  if (size_ > MAX_SIZE) {
    throw std::invalid_argument("ValueBoard: a board of " + std::to_string(size_) + " x " + std::to_string(size_) +
                                " is larger than " + std::to_string(MAX_SIZE) + " x " + std::to_string(MAX_SIZE));
  }
  values_.fill(EMPTY);
  for (std::int32_t x = 0; x < size_; ++x) {
    for (std::int32_t y = 0; y < size_; ++y) {
      const GameBoard::Position from = GameBoard::cellBefore(size_, {x, y}, quarterTurns);
      if (const PiecePtr& tile = board.pieces(from.x, from.y)) put(x, y, tile->value);
    }
  }
}

void ValueBoard::throwOutside(std::int32_t x, std::int32_t y) const {
  throw std::out_of_range("ValueBoard: cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                          std::to_string(size_) + " x " + std::to_string(size_) + " grid");
}

}  // namespace Quillmoor::Ripened
