#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/GameBoard.h"
#include "model/GameStats.h"

namespace Quillmoor::Ripened {

// A finished game as it can be played again: the board it began on, every turn (the piece as
// it was placed, or a wand upgrade) and the score it ended with. The pieces are kept as they
// were dealt rather than dealt again from the seed: the recycle bin and a game resumed after a
// restart (a fresh random source) make the deal depend on more than the seed, which is kept to
// say what the game was dealt from (the daily game's seed, see DailyGame).
class GameReplay {
 public:
  static constexpr std::int32_t BOARD_CELLS = 25;

  struct Move {
    enum class Kind { Piece, Wand };
    Kind kind = Kind::Piece;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // A piece: its cells [0, 0], [1, 0], [0, 1], [1, 1] as placed (0 empty, 7 "E"). A wand:
    // the upgraded value in cells[0], the rest 0.
    std::array<std::int32_t, 4> cells{};
    bool operator==(const Move&) const = default;
  };

  std::uint32_t seed = 0;
  // "YYYY-MM-DD" of a daily game; empty for any other.
  std::string day;
  // The first board's values row by row from the top (cell (x, y) at y * 5 + x), 0 empty.
  std::array<std::int32_t, BOARD_CELLS> startBoard{};
  std::vector<Move> moves;
  std::int32_t score = 0;

  // The replay of a game that began on `start` and whose turns are the moves of `stats`.
  static GameReplay of(std::uint32_t seed, const GameBoard& start, const GameStats& stats);

  // Fresh tiles for the first board and for a move's piece (a 1 x 1 board for a wand).
  BoardPtr firstBoard() const;
  static BoardPtr pieceOf(const Move& move);

  // Stored as Quillmoor.Ripened.GameReplay (docs/replays.md). fromNrbf gives null for anything
  // but a whole GameReplay; what its moves do is checked by ReplayPlayback, not here.
  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf() const;
  static std::shared_ptr<GameReplay> fromNrbf(const NrbfObjectPtr& object);

  bool operator==(const GameReplay&) const = default;
};

}  // namespace Quillmoor::Ripened
