#pragma once

#include <string>
#include <vector>

#include "model/GameBoard.h"

namespace ripen::test {

// A 5 x 5 board from five rows written from the top: "0" empty, "E" for 7, a digit for its
// value, "B" for a tutorial blocker.
inline Quillmoor::Ripened::BoardPtr boardOf(const std::vector<std::string>& rows) {
  auto board = std::make_shared<Quillmoor::Ripened::GameBoard>(static_cast<int>(rows.size()));
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      const char c = rows[y][x];
      if (c == '0') continue;
      const int value = c == 'E' ? 7 : c == 'B' ? -1 : c - '0';
      board->setPiece(x, y, std::make_shared<Quillmoor::Ripened::GamePiece>(value));
    }
  }
  return board;
}

// The same rows back, blockers as "B".
inline std::vector<std::string> rowsOf(const Quillmoor::Ripened::GameBoard& board) {
  std::vector<std::string> rows;
  for (int y = 0; y < board.size(); ++y) {
    std::string row;
    for (int x = 0; x < board.size(); ++x) {
      const auto& p = board.pieces(x, y);
      row += !p ? '0' : p->value == 7 ? 'E' : p->value == -1 ? 'B' : static_cast<char>('0' + p->value);
    }
    rows.push_back(row);
  }
  return rows;
}

// A 2 x 2 piece board: first tile at [0, 0], an optional second at [1, 0].
inline Quillmoor::Ripened::BoardPtr pieceOf(int first, int second = 0) {
  auto piece = std::make_shared<Quillmoor::Ripened::GameBoard>(2);
  piece->setPiece(0, 0, std::make_shared<Quillmoor::Ripened::GamePiece>(first));
  if (second) piece->setPiece(1, 0, std::make_shared<Quillmoor::Ripened::GamePiece>(second));
  return piece;
}

}  // namespace ripen::test
