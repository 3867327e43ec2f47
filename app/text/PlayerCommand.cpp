/*
 * Turns one typed line into a PlayerCommand, or into nullopt with a message in `error`. parse()
 * splits the line into words, picks a builder by the first word and hands it the words it needs;
 * the builder checks their form and fills in the command. Nothing is kept between calls. Messages
 * carry no final period, since TextGame::handle() adds one together with the help hint.
 */
#include "app/text/PlayerCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "app/text/PrintableInput.h"

namespace ripen::app {

namespace {

// The sandbox makes tiles straight from these values, so this has to stay equal to GamePiece::E.
constexpr std::int32_t E = 7;

// What the player typed, as a message shows it.
std::string quoted(std::string_view typed) { return "\"" + PrintableInput::of(typed) + "\""; }

// Runs of blanks yield no empty words, so parse() can take the first character of the first word
// once it knows that there is one.
std::vector<std::string> wordsOf(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string lowered(std::string word) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold for bytes above 0x7F.
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return word;
}

// The whole word must be a number that fits: "3x" stops before its end and "99999999999" is out of
// range, so both give nullopt. A minus sign is accepted and a plus sign is not.
std::optional<std::int32_t> integerOf(std::string_view word) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Only the form is checked here: "9 9" and "-1 0" become Place commands, and TextGame::place()
// refuses them against the real board size.
std::optional<PlayerCommand> placement(const std::vector<std::string>& numbers, std::string& error) {
  if (numbers.size() != 2) {
    error = "A placement takes a column and a row, for example \"3 2\"";
    return std::nullopt;
  }
  const auto column = integerOf(numbers[0]);
  const auto row = integerOf(numbers[1]);
  if (!column || !row) {
    error = "Column and row must be whole numbers from 1 to 5, for example \"3 2\"";
    return std::nullopt;
  }
  PlayerCommand command;
  command.kind = PlayerCommand::Kind::Place;
  command.column = *column;
  command.row = *row;
  return command;
}

// 8 and 9 are refused like any other character, since no tile has that level.
std::optional<std::int32_t> cellOf(char c) {
  if (c == '0' || c == '.') return 0;
  if (c == 'E' || c == 'e') return E;
  if (c >= '1' && c <= '7') return c - '0';
  return std::nullopt;
}

// Tutorial blockers ("-1" in the board's text form) are refused: the sandbox plays after the
// tutorial, and a board left with blockers alone would have no value to deal from.
std::optional<std::vector<std::int32_t>> cellsOf(std::string_view text, std::string& error) {
  std::vector<std::int32_t> cells;
  for (const char c : text) {
    const auto cell = cellOf(c);
    if (!cell) {
      // Cells are read byte by byte, so a character of several bytes is reported by its first byte
      // as an escape, for example "\xc3" for an accented e.
      error = c == '-' ? "Tutorial blockers (-1) cannot be set: the sandbox plays after the tutorial"
                       : quoted(std::string_view(&c, 1)) + " is not a cell: use 0 or . for an empty cell, 1 to 7 or E for a tile";
      return std::nullopt;
    }
    cells.push_back(*cell);
  }
  return cells;
}

std::optional<PlayerCommand> boardSetting(const std::vector<std::string>& words, std::string& error) {
  std::string description;
  // The words are joined without blanks, so "00100 00000" and "0 0 1 0 0 / 0 0 0 0 0" may be
  // spaced in whatever way the player likes.
  for (const std::string& word : words) description += word;
  if (description.empty()) {
    error = "\"board\" takes a description: 25 cells, or 5 rows of 5 separated by \"/\"";
    return std::nullopt;
  }
  PlayerCommand command;
  command.kind = PlayerCommand::Kind::SetBoard;
  const bool byRows = description.find('/') != std::string::npos;
  std::istringstream rows(description);
  std::size_t rowCount = 0;
  // Without a "/" the separator is a newline, which no word can contain, so the whole description
  // is read as one row. A "/" after the last row adds no empty row, because getline finds nothing
  // behind it, but "//" in the middle gives a row of 0 cells, which is refused.
  for (std::string row; std::getline(rows, row, byRows ? '/' : '\n');) {
    const auto cells = cellsOf(row, error);
    if (!cells) return std::nullopt;
    if (byRows && cells->size() != static_cast<std::size_t>(PlayerCommand::BOARD_SIZE)) {
      error = "Row " + std::to_string(rowCount + 1) + " has " + std::to_string(cells->size()) + " cells, 5 needed";
      return std::nullopt;
    }
    command.values.insert(command.values.end(), cells->begin(), cells->end());
    ++rowCount;
  }
  constexpr auto cellCount = static_cast<std::size_t>(PlayerCommand::BOARD_SIZE * PlayerCommand::BOARD_SIZE);
  // With "/" each row has already been found to hold 5 cells, so a wrong total can only mean a
  // wrong number of rows: 20 values are reported as 4 rows.
  if (command.values.size() != cellCount) {
    error = byRows ? "The board has " + std::to_string(rowCount) + " rows, 5 needed"
                   : "The board has " + std::to_string(command.values.size()) + " cells, 25 needed";
    return std::nullopt;
  }
  return command;
}

std::optional<PlayerCommand> nextSetting(const std::vector<std::string>& words, std::string& error) {
  if (words.empty() || words.size() > 2) {
    error = "\"next\" takes one or two tile values, 1 to 7 or E, for example \"next 3 E\"";
    return std::nullopt;
  }
  PlayerCommand command;
  command.kind = PlayerCommand::Kind::SetNext;
  for (const std::string& word : words) {
    // "next 3 E" gives the values 3 and 7; "7" and "E" mean the same tile.
    const auto value = word == "E" || word == "e" ? std::optional<std::int32_t>(E) : integerOf(word);
    // The range is checked here, unlike that of a placement, because TextGame::setNext() makes
    // tiles from the values without looking at them again.
    if (!value || *value < 1 || *value > E) {
      error = quoted(word) + " is not a tile value: use 1 to 7 or E";
      return std::nullopt;
    }
    command.values.push_back(*value);
  }
  return command;
}

// Words after the command are refused rather than ignored, so "new 3 2" does not throw away the
// running game.
std::optional<PlayerCommand> simple(PlayerCommand::Kind kind, const std::vector<std::string>& rest, const std::string& word,
                                    std::string& error) {
  if (!rest.empty()) {
    error = quoted(word) + " takes nothing after it";
    return std::nullopt;
  }
  PlayerCommand command;
  command.kind = kind;
  return command;
}

}  // namespace

std::optional<PlayerCommand> PlayerCommand::parse(std::string_view line, std::string& error) {
  std::vector<std::string> words = wordsOf(line);
  if (words.empty()) return PlayerCommand{};
  const std::string word = lowered(words.front());
  const std::vector<std::string> rest(words.begin() + 1, words.end());
  const char first = words.front().front();
  // A line that starts like a number is a placement without its command word, so all the words are
  // passed on, not `rest`. A leading "+" is caught here too, so that "+3 2" gets the message about
  // whole numbers instead of "Unknown command".
  if (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+') return placement(words, error);
  if (word == "place" || word == "p") return placement(rest, error);
  if (word == "r" || word == "rotate") return simple(Kind::Rotate, rest, word, error);
  if (word == "new") return simple(Kind::NewGame, rest, word, error);
  if (word == "help" || word == "?") return simple(Kind::Help, rest, word, error);
  if (word == "quit" || word == "exit" || word == "q") return simple(Kind::Quit, rest, word, error);
  if (word == "board") return boardSetting(rest, error);
  if (word == "next") return nextSetting(rest, error);
  // The word is quoted as typed, not in lower case, so the player recognises it.
  error = "Unknown command " + quoted(words.front());
  return std::nullopt;
}

}  // namespace ripen::app
