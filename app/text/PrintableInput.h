#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ripen::app {

// How the terminal game shows text the player typed, in the echo and in messages: never raw.
// Control characters (and so every escape sequence), bytes that are not UTF-8 and a backslash
// are written as escapes ("\t", "\x1b", "\u009b", "\\"); printable UTF-8 stays as it is. A text
// longer than `limit` shown characters is cut there and ends in "...".
class PrintableInput {
 public:
  static constexpr std::size_t LIMIT = 40;

  static std::string of(std::string_view text, std::size_t limit = LIMIT);
};

}  // namespace ripen::app
