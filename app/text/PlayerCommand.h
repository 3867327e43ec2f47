#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ripen::app {

// One line typed into the terminal game. Words are separated by blanks; command words ignore
// letter case.
//
//   C R | place C R | p C R    put the piece's top-left tile on column C, row R (from 1)
//   r | rotate                 turn the piece to place a quarter turn clockwise
//   new                        start a new game
//   help | ?                   the commands
//   quit | exit | q            save and leave
//   board DESCR                (sandbox) set the board: 25 cells, or 5 rows separated by "/";
//                              a cell is 0 or . (empty), 1 to 7 or E (7)
//   next V [V]                 (sandbox) set the piece to place: one or two values, 1 to 7 or E
struct PlayerCommand {
  enum class Kind { Nothing, Place, Rotate, NewGame, Help, Quit, SetBoard, SetNext };

  static constexpr std::int32_t BOARD_SIZE = 5;

  Kind kind = Kind::Nothing;
  std::int32_t column = 0;  // Place: from 1
  std::int32_t row = 0;
  // SetBoard: BOARD_SIZE x BOARD_SIZE values, row by row from the top, 0 for empty.
  // SetNext: one or two tile values.
  std::vector<std::int32_t> values;

  // nullopt with a message when the line is not a command: one sentence without its final
  // period, in which typed text is shown as PrintableInput shows it. An empty line is Nothing.
  // Numbers are checked for form here and for range by the game. A pure function of the line.
  static std::optional<PlayerCommand> parse(std::string_view line, std::string& error);
};

}  // namespace ripen::app
