#pragma once

#include <cstdint>
#include <memory>

#include "model/GameBoard.h"
#include "model/GameStats.h"
#include "model/GameTutorial.h"

namespace Quillmoor::Ripened {

// The running game as stored after every turn, so that the next start goes on where the game
// was: the playing board, the piece to place as it lies now and the quarter turns it was given
// since it was dealt, the game's statistics and the tutorial progress. The tiles the moves
// placed are the tiles on the board; they are written once and come back shared.
class GameInProgress {
 public:
  BoardPtr board;
  BoardPtr nextBoard;
  std::int32_t nextBoardQuarterTurns = 0;
  std::shared_ptr<GameStats> stats;
  std::shared_ptr<GameTutorial> tutorial;

  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf() const;
  // Null, with a log line that says why, for anything but a whole GameInProgress that can go
  // on: a 5 x 5 board of values 1 to 7 (blockers only while the tutorial runs), a piece of one
  // or two tiles of 1 to 7 that its quarter turns (0 to 3) bring back to its dealt layout and
  // that fits on the board in some turn, and statistics whose score, merge counts and combos
  // are what their moves add up to.
  static std::shared_ptr<GameInProgress> fromNrbf(const NrbfObjectPtr& object);

 private:
  // Throws NrbfError naming the first thing that does not fit.
  void checkConsistent() const;
};

}  // namespace Quillmoor::Ripened
