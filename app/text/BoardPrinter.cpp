/*
 * Turns boards and pieces into lines of text, with each cell three characters wide and followed by
 * a space. board draws every cell and adds the numbering, while piece draws just the rectangle
 * that PieceBounds finds around the tiles.
 */
#include "app/text/BoardPrinter.h"

#include "app/text/GlyphTable.h"
#include "model/PieceBounds.h"

namespace ripen::app {

namespace {

using Quillmoor::Ripened::PieceBounds;

constexpr const char* kRowIndent = "   ";

std::string trimmedLine(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

}  // namespace

std::string BoardPrinter::cellOf(const Quillmoor::Ripened::GameBoard& board, std::int32_t x, std::int32_t y) const {
  const auto& tile = board.pieces(x, y);
  return GlyphTable::cell(tile ? tile->value : GlyphTable::EMPTY, color_);
}

std::string BoardPrinter::board(const Quillmoor::Ripened::GameBoard& board) const {
  // These three spaces stand over the row number and its two spaces. Each column number then takes
  // four characters, as a cell with its space does, so single-digit numbers line up.
  std::string text = std::string(kRowIndent) + "   ";
  for (std::int32_t x = 0; x < board.size(); ++x) text += " " + std::to_string(x + 1) + "  ";
  text = trimmedLine(text);
  for (std::int32_t y = 0; y < board.size(); ++y) {
    std::string line = std::string(kRowIndent) + std::to_string(y + 1) + "  ";
    for (std::int32_t x = 0; x < board.size(); ++x) line += cellOf(board, x, y) + " ";
    text += trimmedLine(line);
  }
  return text;
}

std::string BoardPrinter::piece(const Quillmoor::Ripened::GameBoard& piece, const std::string& indent) const {
  const std::optional<PieceBounds> bounds = PieceBounds::of(piece);
  if (!bounds) return indent + "(none)\n";
  std::string text;
  for (std::int32_t y = bounds->top; y <= bounds->bottom; ++y) {
    std::string line = indent;
    for (std::int32_t x = bounds->left; x <= bounds->right; ++x) {
      // A gap inside the rectangle becomes three blanks, not the empty glyph, so the tiles after
      // it keep their column.
      line += (piece.pieces(x, y) ? cellOf(piece, x, y) : std::string(3, ' ')) + " ";
    }
    text += trimmedLine(line);
  }
  return text;
}

}  // namespace ripen::app
