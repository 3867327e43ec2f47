#pragma once

#include <cstdint>
#include <memory>

#include "model/GameBoard.h"
#include "model/GameStats.h"
#include "model/GameTutorial.h"

namespace Quillmoor::Ripened {

// The running game as stored after every turn, so that the next start goes on where the game
// was: the playing board, the piece to place as it lies now and the quarter turns it was given
// since it was dealt, the game's statistics and the tutorial progress. The statistics are
// stored without their moves: each move is a record of its own (StoredGame), written once, and
// moveCount says how many belong to the game, so that a turn stores a few hundred bytes however
// long the game has lasted.
class GameInProgress {
 public:
  BoardPtr board;
  BoardPtr nextBoard;
  std::int32_t nextBoardQuarterTurns = 0;
  std::shared_ptr<GameStats> stats;
  std::int32_t moveCount = 0;
  std::shared_ptr<GameTutorial> tutorial;

  static const NrbfClassPtr& nrbfClass();
  // Writes stats without its moves.
  NrbfObjectPtr toNrbf() const;
  // Null, with a log line that says why, for anything but a whole GameInProgress that can go
  // on: a 5 x 5 board of values 1 to 7 (blockers only while the tutorial runs), a piece of one
  // or two tiles of 1 to 7 that its quarter turns (0 to 3) bring back to its dealt layout and
  // that fits on the board in some turn, and a move count of at least 0.
  static std::shared_ptr<GameInProgress> fromNrbf(const NrbfObjectPtr& object);

  // Throws NrbfError unless the score, merge counts and combos of `stats` are what its moves
  // add up to (each merge 3 to 25 tiles of a value 1 to 7, at most 25 merges a move).
  static void checkStatistics(const GameStats& stats);

 private:
  // Throws NrbfError naming the first thing that does not fit.
  void checkConsistent() const;
};

}  // namespace Quillmoor::Ripened
