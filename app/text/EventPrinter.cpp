/*
 * Writes an event and its arguments as one line of text for a log. line hands each argument to
 * argument(), which tries the known types in turn and passes boards, merges, moves and tile lists
 * to their own formatters. Tile lists also carry state from one call to the next: the positions
 * found for one list are kept in lastLocated_ for the list after it, so the order in which events
 * are printed can change the text.
 */
#include "app/text/EventPrinter.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "achievements/DAchievement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"

namespace ripen::app {

namespace {

using Quillmoor::Ripened::BoardPtr;
using Quillmoor::Ripened::Direction;
using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GameModelStatus;
using Quillmoor::Ripened::MergePtr;
using Quillmoor::Ripened::MovePtr;
using Quillmoor::Ripened::PiecePtr;

// Prints the coordinates as given, without the 1 that BoardPrinter adds for the player.
std::string cellText(std::int32_t x, std::int32_t y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

std::string valueText(std::int32_t value) {
  return value == Quillmoor::Ripened::GamePiece::E ? "E" : std::to_string(value);
}

// A separator goes in once the text is no longer empty, which relies on format never returning an
// empty string for the first item.
template <class T, class Format>
std::string joined(const std::vector<T>& items, const std::string& separator, Format&& format) {
  std::string text;
  for (const T& item : items) text += (text.empty() ? "" : separator) + format(item);
  return text;
}

}  // namespace

std::string EventPrinter::line(const std::string& eventName, const engine::Arguments& args) {
  std::string text = "event " + eventName;
  for (std::size_t i = 0; i < args.size(); ++i) text += (i == 0 ? " " : ", ") + argument(args[i]);
  return text;
}

// any_cast matches the exact stored type, with no conversions: a const char* does not count as a
// std::string and ends up as a type name in angle brackets. A new argument type therefore needs
// its own branch here.
std::string EventPrinter::argument(const std::any& value) {
  // An empty any prints as plain "null"; a null pointer held in one keeps its kind, as in
  // "board(null)".
  if (!value.has_value()) return "null";
  if (const auto* i = std::any_cast<int>(&value)) return std::to_string(*i);
  if (const auto* b = std::any_cast<bool>(&value)) return *b ? "true" : "false";
  if (const auto* f = std::any_cast<float>(&value)) return number(*f);
  if (const auto* s = std::any_cast<std::string>(&value)) return "\"" + *s + "\"";
  if (const auto* v = std::any_cast<engine::Vector2>(&value)) return "(" + number(v->x) + ", " + number(v->y) + ")";
  if (const auto* v = std::any_cast<engine::Vector3>(&value)) {
    return "(" + number(v->x) + ", " + number(v->y) + ", " + number(v->z) + ")";
  }
  if (const auto* ints = std::any_cast<std::vector<int>>(&value)) {
    return "[" + joined(*ints, ", ", [](int i) { return std::to_string(i); }) + "]";
  }
  if (const auto* b = std::any_cast<BoardPtr>(&value)) return *b ? board(**b) : "board(null)";
  if (const auto* m = std::any_cast<MergePtr>(&value)) return *m ? merge(**m) : "merge(null)";
  if (const auto* m = std::any_cast<MovePtr>(&value)) return *m ? move(**m) : "move(null)";
  if (const auto* list = std::any_cast<std::vector<PiecePtr>>(&value)) return tiles(*list);
  if (const auto* a = std::any_cast<Quillmoor::Ripened::DAchievementPtr>(&value)) {
    return *a ? "achievement(\"" + (*a)->name + "\")" : "achievement(null)";
  }
  if (const auto* model = std::any_cast<GameModel*>(&value)) {
    return *model ? "model(status=" + status((*model)->status) + ")" : "model(null)";
  }
  if (const auto* object = std::any_cast<engine::GameObject*>(&value)) {
    return *object ? "object(\"" + (*object)->name() + "\")" : "object(null)";
  }
  return "<" + engine::detail::demangledName(value.type()) + ">";
}

// tile() looks in the old lastLocated_ while it fills the new list, so the swap must wait until
// all tiles are written. A tile that is missing from this list, or has no position, is forgotten
// for the next one.
std::string EventPrinter::tiles(const std::vector<PiecePtr>& pieces) {
  std::vector<Located> located;
  std::string text = "tiles[" + joined(pieces, ", ", [&](const PiecePtr& p) { return tile(p, located); }) + "]";
  lastLocated_ = std::move(located);
  return text;
}

// Looks for the tile on the model's board first and then among the positions of the previous list,
// which still places a tile that has since left the board. A tile of value 3 prints as "3@(2,1)"
// when found and as "3" when not.
std::string EventPrinter::tile(const PiecePtr& piece, std::vector<Located>& located) const {
  if (!piece) return "null";
  std::optional<GameBoard::Position> at;
  if (model_ && model_->board) at = model_->board->getPiecePosition(piece);
  if (!at) {
    const auto seen = std::find_if(lastLocated_.begin(), lastLocated_.end(), [&](const Located& l) { return l.first == piece; });
    if (seen != lastLocated_.end()) at = seen->second;
  }
  if (!at) return valueText(piece->value);
  // A position taken from the previous list is stored again, so it lasts as long as the tile keeps
  // appearing in successive lists.
  located.emplace_back(piece, *at);
  return valueText(piece->value) + "@" + cellText(at->x, at->y);
}

// Puts the rows on one line with "/" between them: "12\r\n34\r\n" becomes "12/34", as the last
// line break adds nothing.
std::string EventPrinter::board(const GameBoard& board) {
  std::string rows = board.asString();
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows.compare(i, 2, "\r\n") == 0) {
      ++i;
      if (i + 1 < rows.size()) text += "/";
    } else {
      text += rows[i];
    }
  }
  return "board(" + text + ")";
}

std::string EventPrinter::merge(const Quillmoor::Ripened::GameMerge& merge) {
  return "merge(value=" + valueText(merge.value) + " count=" + std::to_string(merge.count) + " tiles=[" +
         joined(merge.mergePieceDetails, "; ", [](const auto& d) { return detail(d); }) + "])";
}

std::string EventPrinter::detail(const Quillmoor::Ripened::GameMergePieceDetail& detail) {
  std::string direction;
  switch (detail.dir) {
    case Direction::North: direction = "North"; break;
    case Direction::South: direction = "South"; break;
    case Direction::East: direction = "East"; break;
    // As the two share a value, they cannot both be case labels, and the distance decides: 0
    // prints "None", 2 prints "West".
    default: direction = detail.distance == 0 ? "None" : "West"; break;  // None and West share 0
  }
  return cellText(detail.x, detail.y) + " dir=" + direction + " dist=" + std::to_string(detail.distance) +
         " speed=" + number(detail.speed);
}

// Nests the text of the placed board and of each merge, so one move shows everything it caused on
// a single line.
std::string EventPrinter::move(const Quillmoor::Ripened::GameMove& move) {
  return "move(at=" + cellText(move.placedOnX, move.placedOnY) + " piece=" +
         (move.placedBoard ? board(*move.placedBoard) : "board(null)") + " merges=[" +
         joined(move.merges, ", ", [](const MergePtr& m) { return m ? merge(*m) : "merge(null)"; }) + "])";
}

std::string EventPrinter::status(GameModelStatus status) {
  switch (status) {
    case GameModelStatus::CREATED: return "CREATED";
    case GameModelStatus::INIT: return "INIT";
    case GameModelStatus::STARTED: return "STARTED";
    case GameModelStatus::FINISHED: return "FINISHED";
    case GameModelStatus::STOPPED: return "STOPPED";
  }
  // Reached by a value outside the named ones, which prints as its number.
  return std::to_string(static_cast<std::int32_t>(status));
}

// The stream's default format drops trailing zeros, so 0.5 prints as "0.5" and 3.0 as "3", where
// std::to_string would give six decimals.
std::string EventPrinter::number(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace ripen::app
