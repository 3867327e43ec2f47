/*
 * Implements the square tile grid: its queries, placing one board on another, the quarter turn,
 * the draw of the next piece and the stored record. Cells lie column by column in one vector; the
 * loops over x and y reach them through index, which does not check bounds, so they keep inside
 * the grid themselves. Merge carries out a placement after asking IsValidMerge. getPieceBoard
 * fills a list of weighted values and lets drawWeighted pick from it.
 */
#include "model/GameBoard.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "foundation/NrbfRegistry.h"
#include "model/NrbfRecord.h"

namespace Quillmoor::Ripened {

namespace {

struct Candidate {
  std::int32_t value;
  float weight;
};

// The first candidate whose upper boundary reaches total x r; a draw exactly on a boundary
// takes the lower value.
std::int32_t drawWeighted(std::span<const Candidate> candidates, float r) {
  float total = 0;
  for (const Candidate& c : candidates) total += c.weight;
  // Weights 100, 100 and 50 with r = 0.5 give a target of 125: the first boundary, 100, falls
  // short and the second, 200, reaches it, so the second value is taken. With r = 0 the first
  // value is taken.
  const float target = total * r;
  float running = 0;
  for (const Candidate& c : candidates) {
    if (running + c.weight >= target) return c.value;
    running += c.weight;
  }
  return candidates.back().value;
}

}  // namespace

GameBoard::GameBoard(std::int32_t size) : size_(size) {
  if (size < 1) throw std::invalid_argument("GameBoard: size must be at least 1, got " + std::to_string(size));
  cells_.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
}

void GameBoard::throwOutside(std::int32_t x, std::int32_t y) const {
  throw std::out_of_range("GameBoard: cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                          std::to_string(size_) + " x " + std::to_string(size_) + " grid");
}

std::vector<std::int32_t> GameBoard::GetBoardDistinctValues() const {
  std::vector<std::int32_t> values;
  values.reserve(occurencePercentages.size());
  for (const PiecePtr& piece : cells_) {
    if (piece && std::find(values.begin(), values.end(), piece->value) == values.end()) values.push_back(piece->value);
  }
  return values;
}

std::int32_t GameBoard::GetBoardPiecesCount() const {
  return static_cast<std::int32_t>(std::count_if(cells_.begin(), cells_.end(), [](const PiecePtr& p) { return p != nullptr; }));
}

bool GameBoard::isBoardFull() const {
  return std::all_of(cells_.begin(), cells_.end(), [](const PiecePtr& p) { return p != nullptr; });
}

std::optional<GameBoard::Position> GameBoard::getPiecePosition(const PiecePtr& gamePiece) const {
  // Without this test a null piece would match the first empty cell, as empty cells hold null.
  if (!gamePiece) return std::nullopt;
  auto found = std::find(cells_.begin(), cells_.end(), gamePiece);
  if (found == cells_.end()) return std::nullopt;
  const auto i = static_cast<std::int32_t>(found - cells_.begin());
  return Position{i / size_, i % size_};
}

bool GameBoard::IsValidMerge(const GameBoard& boardToMerge, std::int32_t posX, std::int32_t posY) const {
  for (std::int32_t i = 0; i < boardToMerge.size_; ++i) {
    for (std::int32_t j = 0; j < boardToMerge.size_; ++j) {
      if (!boardToMerge.cells_[boardToMerge.index(i, j)]) continue;
      const std::int32_t x = posX + i;
      const std::int32_t y = posY + j;
      // The bounds test has to come first, because index would turn an outside cell such as (0, 5)
      // on a 5 x 5 board into the entry of another one, here (1, 0).
      if (!isInBounds0based(x, y) || cells_[index(x, y)]) return false;
    }
  }
  return true;
}

bool GameBoard::Merge(const GameBoard& boardToMerge, std::int32_t posX, std::int32_t posY) {
  // The whole placement is tested before the first write, so a refused one leaves no half-placed
  // piece and the loop can use index unchecked.
  if (!IsValidMerge(boardToMerge, posX, posY)) return false;
  for (std::int32_t i = 0; i < boardToMerge.size_; ++i) {
    for (std::int32_t j = 0; j < boardToMerge.size_; ++j) {
      const PiecePtr& piece = boardToMerge.cells_[boardToMerge.index(i, j)];
      if (piece) cells_[index(posX + i, posY + j)] = piece;
    }
  }
  return true;
}

void GameBoard::rotateBoard() {
  const std::int32_t n = size_;
  // Works ring by ring from the outside; the middle cell of an odd size belongs to no ring and
  // stays. On a 2 x 2 board with one tile at [0, 0] and another at [1, 0], a turn puts the first
  // on [1, 0] and the second on [1, 1].
  for (std::int32_t ring = 0; ring < n / 2; ++ring) {
    // Stops one short of the last corner, which the cycle for k = ring already moves; including it
    // would turn the corners twice.
    for (std::int32_t k = ring; k < n - 1 - ring; ++k) {
      // One cycle of four cells: top edge <- left edge <- bottom edge <- right edge <- top.
      PiecePtr top = std::move(cells_[index(k, ring)]);
      cells_[index(k, ring)] = std::move(cells_[index(ring, n - 1 - k)]);
      cells_[index(ring, n - 1 - k)] = std::move(cells_[index(n - 1 - k, n - 1 - ring)]);
      cells_[index(n - 1 - k, n - 1 - ring)] = std::move(cells_[index(n - 1 - ring, k)]);
      cells_[index(n - 1 - ring, k)] = std::move(top);
    }
  }
}

std::string GameBoard::asString() const {
  std::string text;
  for (std::int32_t y = 0; y < size_; ++y) {
    for (std::int32_t x = 0; x < size_; ++x) {
      const PiecePtr& piece = cells_[index(x, y)];
      if (!piece) {
        text += '0';
      } else if (piece->value == GamePiece::E) {
        text += 'E';
      } else {
        text += std::to_string(piece->value);
      }
    }
    text += "\r\n";
  }
  return text;
}

std::shared_ptr<GameBoard> GameBoard::getInitialPieceBoard() {
  auto board = std::make_shared<GameBoard>(2);
  board->setPiece(0, 0, std::make_shared<GamePiece>(1));
  board->setPiece(1, 0, std::make_shared<GamePiece>(2));
  return board;
}

std::shared_ptr<GameBoard> GameBoard::getPieceBoard(const std::vector<std::int32_t>& existingBoardPieces,
                                                    float singlePiecePropability, RandomSource& random) {
  const auto largest = std::max_element(existingBoardPieces.begin(), existingBoardPieces.end());
  // The test for an empty list comes first, since there is nothing to read through largest then;
  // the upper limit keeps count within the seven candidates.
  if (largest == existingBoardPieces.end() || *largest < 1 || *largest > GamePiece::E) {
    throw std::invalid_argument("GameBoard::getPieceBoard: the largest value on the board must be 1 to 7");
  }
  std::array<Candidate, occurencePercentages.size()> candidates{};
  const auto count = static_cast<std::size_t>(*largest);
  for (std::size_t i = 0; i < count; ++i) candidates[i] = {static_cast<std::int32_t>(i + 1), occurencePercentages[i]};

  auto board = std::make_shared<GameBoard>(2);
  const float r1 = random.next();
  const std::int32_t first = drawWeighted({candidates.data(), count}, r1);
  board->setPiece(0, 0, std::make_shared<GamePiece>(first));

  // Drawn even when the value 1 is the sole candidate, so a single tile takes two numbers from
  // random and a pair takes three.
  const float rs = random.next();
  if (rs <= singlePiecePropability || count == 1) return board;

  // The second tile is drawn from the other values: the first one is taken out.
  std::copy(candidates.begin() + first, candidates.begin() + static_cast<std::ptrdiff_t>(count), candidates.begin() + first - 1);
  // Value v sat at index v - 1, so with m = 4 and a first tile of 2 the list 1, 2, 3, 4 has become
  // 1, 3, 4, 4; passing count - 1 hides the leftover 4 at the end.
  const float r2 = random.next();
  board->setPiece(1, 0, std::make_shared<GamePiece>(drawWeighted({candidates.data(), count - 1}, r2)));
  return board;
}

const NrbfClassPtr& GameBoard::nrbfClass() {
  static const NrbfClassPtr recordClass = NrbfRegistry::global().add(
      NrbfClass(NrbfRecord::className("GameBoard"),
                {NrbfMember::objectGrid("pieces", GamePiece::nrbfClass()->name), NrbfMember::int32("size")}));
  return recordClass;
}

NrbfObjectPtr GameBoard::toNrbf(PiecesToNrbf& pieces) const {
  NrbfArrayPtr grid = NrbfArray::grid(GamePiece::nrbfClass()->name, size_, size_);
  for (std::int32_t x = 0; x < size_; ++x) {
    for (std::int32_t y = 0; y < size_; ++y) grid->at(x, y) = GamePiece::toNrbf(cells_[index(x, y)], pieces);
  }
  auto object = NrbfObject::make(nrbfClass());
  object->set("pieces", std::move(grid)).set("size", size_);
  return object;
}

std::shared_ptr<GameBoard> GameBoard::fromNrbf(const NrbfObjectPtr& object, RecordsFromNrbf& records) {
  if (NrbfRecord::isAbsentOrThrow(object, nrbfClass())) return nullptr;
  const std::int32_t size = object->getInt32("size");
  const NrbfArrayPtr grid = object->getArray("pieces");
  // The shape must be proved before the loops address the grid by x and y up to size; the rank
  // comes before the lengths because length(1) needs a second dimension.
  if (size < 1 || !grid || grid->rank() != 2 || grid->length(0) != size || grid->length(1) != size) {
    throw NrbfError("GameBoard: the grid does not match its size");
  }
  records.spend(grid->items().size());
  auto board = std::make_shared<GameBoard>(size);
  for (std::int32_t x = 0; x < size; ++x) {
    for (std::int32_t y = 0; y < size; ++y) board->cells_[board->index(x, y)] = GamePiece::fromNrbf(grid->at(x, y), records);
  }
  return board;
}

}  // namespace Quillmoor::Ripened
