#include "model/ReplayFile.h"

#include <charconv>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "model/ReplayError.h"
#include "model/ReplayFileError.h"
#include "model/ReplayPlayback.h"

namespace Quillmoor::Ripened {

namespace {

constexpr std::int32_t SIDE = 5;
constexpr std::size_t MAX_MOVES = 100000;
constexpr const char* MAGIC = "ripen replay";

char cellCharacter(std::int32_t value) { return value == GamePiece::E ? 'E' : static_cast<char>('0' + value); }

std::optional<std::int32_t> cellValue(char c) {
  if (c == 'E') return GamePiece::E;
  if (c >= '0' && c <= '7') return c - '0';
  return std::nullopt;
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> found;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) found.push_back(line.substr(start, i - start));
  }
  return found;
}

template <class Number>
std::optional<Number> numberOf(std::string_view word) {
  Number value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

bool isDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// The lines of a text, each without its line end ("\n" or "\r\n").
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  std::size_t number() const { return number_; }
  [[noreturn]] void refuse(const std::string& reason) const { throw ReplayFileError(number_, reason); }

  // The next line's words, which must begin with `keyword` followed by `count` more.
  std::vector<std::string_view> expect(std::string_view keyword, std::size_t count) {
    std::vector<std::string_view> found = next();
    if (found.empty() || found.front() != keyword) refuse("'" + std::string(keyword) + "' expected");
    if (found.size() != count + 1) refuse("'" + std::string(keyword) + "' takes " + std::to_string(count) + " values");
    return found;
  }

  std::vector<std::string_view> next() {
    ++number_;
    if (position_ >= text_.size()) refuse("the file ends here: it is cut short");
    std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(position_, end - position_);
    position_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) refuse("not a line of text");
    }
    return words(line);
  }

  bool atEnd() const { return position_ >= text_.size(); }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t number_ = 0;
};

template <class Number>
Number numberOn(const Lines& lines, std::string_view word, const char* what) {
  const auto value = numberOf<Number>(word);
  if (!value) lines.refuse(std::string(what) + " '" + std::string(word) + "' is not a whole number in range");
  return *value;
}

std::int32_t cellOn(const Lines& lines, char c) {
  const auto value = cellValue(c);
  if (!value) lines.refuse(std::string("'") + c + "' is no cell: 0, 1 to 6 or E");
  return *value;
}

void readBoard(Lines& lines, GameReplay& replay) {
  const auto found = lines.expect("board", SIDE);
  for (std::int32_t y = 0; y < SIDE; ++y) {
    const std::string_view row = found[static_cast<std::size_t>(y) + 1];
    if (row.size() != SIDE) lines.refuse("a row of the board has five cells");
    for (std::int32_t x = 0; x < SIDE; ++x) {
      replay.startBoard[static_cast<std::size_t>(y * SIDE + x)] = cellOn(lines, row[static_cast<std::size_t>(x)]);
    }
  }
}

GameReplay::Move readMove(Lines& lines) {
  const auto found = lines.next();
  GameReplay::Move move;
  const bool wand = !found.empty() && found.front() == "wand";
  if (found.empty() || (found.front() != "place" && !wand)) lines.refuse("'place' or 'wand' expected");
  if (found.size() != (wand ? 4u : 5u)) lines.refuse(std::string(found.front()) + " takes " + (wand ? "3" : "4") + " values");
  move.x = numberOn<std::int32_t>(lines, found[1], "the column");
  move.y = numberOn<std::int32_t>(lines, found[2], "the row");
  if (wand) {
    move.kind = GameReplay::Move::Kind::Wand;
    if (found[3].size() != 1) lines.refuse("the wand's value is one cell");
    move.cells[0] = cellOn(lines, found[3][0]);
    return move;
  }
  for (std::size_t row = 0; row < 2; ++row) {
    const std::string_view cells = found[3 + row];
    if (cells.size() != 2) lines.refuse("a row of the piece has two cells");
    move.cells[row * 2] = cellOn(lines, cells[0]);
    move.cells[row * 2 + 1] = cellOn(lines, cells[1]);
  }
  return move;
}

}  // namespace

std::string ReplayFile::write(const GameReplay& replay) {
  std::string text = std::string(MAGIC) + " " + std::to_string(VERSION) + "\n";
  text += "seed " + std::to_string(replay.seed) + "\n";
  if (!replay.day.empty()) text += "day " + replay.day + "\n";
  text += "score " + std::to_string(replay.score) + "\nboard";
  for (std::int32_t y = 0; y < SIDE; ++y) {
    text += ' ';
    for (std::int32_t x = 0; x < SIDE; ++x) text += cellCharacter(replay.startBoard[static_cast<std::size_t>(y * SIDE + x)]);
  }
  text += "\nmoves " + std::to_string(replay.moves.size()) + "\n";
  for (const GameReplay::Move& move : replay.moves) text += turnLine(move) + "\n";
  return text + "end\n";
}

std::string ReplayFile::turnLine(const GameReplay::Move& move) {
  const std::string at = std::to_string(move.x) + " " + std::to_string(move.y) + " ";
  if (move.kind == GameReplay::Move::Kind::Wand) return "wand " + at + cellCharacter(move.cells[0]);
  return "place " + at + cellCharacter(move.cells[0]) + cellCharacter(move.cells[1]) + " " + cellCharacter(move.cells[2]) +
         cellCharacter(move.cells[3]);
}

GameReplay ReplayFile::read(std::string_view text) {
  if (text.size() > MAX_BYTES) throw ReplayFileError(1, "the file is larger than any replay");
  Lines lines(text);
  const auto header = lines.next();
  if (header.size() != 3 || header[0] != "ripen" || header[1] != "replay") lines.refuse("not a replay: it does not begin with 'ripen replay'");
  if (header[2] != std::to_string(VERSION)) {
    lines.refuse("replay version '" + std::string(header[2]) + "' is not known (this game reads version " +
                 std::to_string(VERSION) + ")");
  }
  GameReplay replay;
  replay.seed = numberOn<std::uint32_t>(lines, lines.expect("seed", 1)[1], "the seed");
  auto found = lines.next();
  if (!found.empty() && found.front() == "day") {
    if (found.size() != 2 || !isDay(found[1])) lines.refuse("'day' takes a date YYYY-MM-DD");
    replay.day = found[1];
    found = lines.next();
  }
  if (found.size() != 2 || found.front() != "score") lines.refuse("'score' expected");
  replay.score = numberOn<std::int32_t>(lines, found[1], "the score");
  const std::size_t scoreLine = lines.number();
  readBoard(lines, replay);
  const auto count = numberOn<std::size_t>(lines, lines.expect("moves", 1)[1], "the number of moves");
  if (count > MAX_MOVES) lines.refuse("more moves than any game has");
  const std::size_t firstMoveLine = lines.number() + 1;
  for (std::size_t i = 0; i < count; ++i) {
    replay.moves.push_back(readMove(lines));
  }
  lines.expect("end", 0);
  while (!lines.atEnd()) {
    if (!lines.next().empty()) lines.refuse("nothing may follow 'end'");
  }
  try {
    ReplayPlayback::playThrough(std::make_shared<const GameReplay>(replay));
  } catch (const ReplayError& error) {
    const std::size_t line = error.move ? firstMoveLine + *error.move : scoreLine;
    throw ReplayFileError(line, error.move ? "the rules refuse this turn: " + std::string(error.what()) : error.what());
  }
  return replay;
}

}  // namespace Quillmoor::Ripened
