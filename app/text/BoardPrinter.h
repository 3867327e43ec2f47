#pragma once

#include <string>

#include "model/GameBoard.h"

namespace ripen::app {

// Draws boards for the terminal: columns and rows numbered from 1, as the player types them.
class BoardPrinter {
 public:
  explicit BoardPrinter(bool color) : color_(color) {}

  // The playing board with its column numbers above and row numbers on the left, one line per
  // row, each ending in "\n".
  std::string board(const Quillmoor::Ripened::GameBoard& board) const;
  // The tiles of a piece board as they lie in its current rotation, cut to the cells they
  // cover; every line starts with `indent`. "(none)" for a board without tiles.
  std::string piece(const Quillmoor::Ripened::GameBoard& piece, const std::string& indent) const;

 private:
  std::string cellOf(const Quillmoor::Ripened::GameBoard& board, std::int32_t x, std::int32_t y) const;

  bool color_;
};

}  // namespace ripen::app
