#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/GameReplay.h"

namespace Quillmoor::Ripened {

// The text form of a replay, so that a player can hand a game to another (docs/replays.md):
//
//   ripen replay 1
//   seed 3141592653
//   day 2026-05-14                      (a daily game only)
//   score 412
//   board 00000 01002 00100 02000 00001
//   moves 2
//   place 0 0 12 00                     (column, row, the piece's two rows as placed)
//   wand 3 1 4                          (column, row, the value the tile becomes)
//   end
class ReplayFile {
 public:
  static constexpr int VERSION = 1;
  // A file larger than this is no replay of a 5 x 5 game.
  static constexpr std::size_t MAX_BYTES = 4 * 1024 * 1024;

  static std::string write(const GameReplay& replay);
  // One turn's line without its line end: "place 0 0 12 00", "wand 3 1 4".
  static std::string turnLine(const GameReplay::Move& move);
  // The replay of the text, played through by the rules; throws ReplayFileError with the line
  // and the reason for a text that is not a replay of this version, is cut short, or holds a
  // turn the rules refuse (the line of that turn) or a score its turns do not make.
  static GameReplay read(std::string_view text);
};

}  // namespace Quillmoor::Ripened
