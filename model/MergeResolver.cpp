#include "model/MergeResolver.h"

#include <iterator>

#include "foundation/Events.h"
#include "model/MergeRules.h"

namespace Quillmoor::Ripened {

namespace {

// The tiles of a board, read only. Its lists of cells are ValueBoard's: the playing board is
// the largest that is resolved.
class TileView {
 public:
  using Cells = ValueBoard::Cells;

  explicit TileView(const GameBoard& board) : board_(board) {}

  bool isInBounds0based(std::int32_t x, std::int32_t y) const { return board_.isInBounds0based(x, y); }
  bool occupied(std::int32_t x, std::int32_t y) const { return board_.pieces(x, y) != nullptr; }
  std::int32_t valueAt(std::int32_t x, std::int32_t y) const { return board_.pieces(x, y)->value; }
  bool holds(std::int32_t x, std::int32_t y, std::int32_t value) const {
    const PiecePtr& tile = board_.pieces(x, y);
    return tile && tile->value == value;
  }
  template <class Visit>
  void forEachNeighbour(std::int32_t x, std::int32_t y, Visit&& visit) const {
    board_.forEachNeighbour(x, y, visit);
  }

 private:
  const GameBoard& board_;
};

// The game's board: every merge becomes a GameMerge, and everything is announced.
class TileGrid : public TileView {
 public:
  // `tiles` is a buffer for the groups' tiles, kept for reuse (no event is sent while it is in use).
  TileGrid(GameBoard& board, ModelEvents& events, std::vector<MergePtr>* merges, std::vector<PiecePtr>& tiles)
      : TileView(board), board_(board), events_(events), merges_(merges), tiles_(tiles) {}

  void clear(std::int32_t x, std::int32_t y) { board_.setPiece(x, y, nullptr); }
  void ripen(std::int32_t x, std::int32_t y, std::int32_t value) { board_.setPiece(x, y, std::make_shared<GamePiece>(value)); }

  MergePtr beforeMerge(std::int32_t x, std::int32_t y, std::int32_t value, const Cells& group) {
    auto merge = std::make_shared<GameMerge>(value, x, y, board_, tilesOn(group));
    if (merges_) merges_->push_back(merge);
    events_.send(Events::ON_BEFORE_MERGE, merge);
    return merge;
  }
  void afterMerge(const MergePtr& merge) { events_.send(Events::ON_AFTER_MERGE, merge); }
  std::vector<PiecePtr> beforeExplosion(std::int32_t x, std::int32_t y, const Cells& cleared) {
    std::vector<PiecePtr> tiles = tilesOn(cleared);
    events_.send(Events::ON_BEFORE_BOMB, x, y, tiles);
    return tiles;
  }
  void afterExplosion(std::int32_t x, std::int32_t y, std::vector<PiecePtr> cleared) {
    events_.send(Events::ON_AFTER_BOMB, x, y, std::move(cleared));
  }
  void comboStreak(std::int32_t merges) { events_.send(Events::ON_COMBO_STREAK, merges); }

 private:
  const std::vector<PiecePtr>& tilesOn(const Cells& cells) {
    tiles_.clear();
    for (const GameBoard::Position& cell : cells) tiles_.push_back(board_.pieces(cell.x, cell.y));
    return tiles_;
  }

  GameBoard& board_;
  ModelEvents& events_;
  std::vector<MergePtr>* merges_;
  std::vector<PiecePtr>& tiles_;
};

// A preview's values: the merges only add up the turn's points.
class ScoredValues {
 public:
  using Cells = ValueBoard::Cells;

  explicit ScoredValues(ValueBoard& board) : board_(board) {}

  bool isInBounds0based(std::int32_t x, std::int32_t y) const { return board_.isInBounds0based(x, y); }
  bool occupied(std::int32_t x, std::int32_t y) const { return board_.occupied(x, y); }
  std::int32_t valueAt(std::int32_t x, std::int32_t y) const { return board_.valueAt(x, y); }
  bool holds(std::int32_t x, std::int32_t y, std::int32_t value) const { return board_.valueAt(x, y) == value; }
  template <class Visit>
  void forEachNeighbour(std::int32_t x, std::int32_t y, Visit&& visit) const {
    board_.forEachNeighbour(x, y, visit);
  }
  void clear(std::int32_t x, std::int32_t y) { board_.clear(x, y); }
  void ripen(std::int32_t x, std::int32_t y, std::int32_t value) { board_.put(x, y, value); }

  int beforeMerge(std::int32_t, std::int32_t, std::int32_t value, const Cells& group) {
    score_.add(value, static_cast<std::int32_t>(group.size()));
    return 0;
  }
  void afterMerge(int) {}
  int beforeExplosion(std::int32_t, std::int32_t, const Cells&) { return 0; }
  void afterExplosion(std::int32_t, std::int32_t, int) {}
  void comboStreak(std::int32_t) {}

  const TurnScore& score() const { return score_; }

 private:
  ValueBoard& board_;
  TurnScore score_;
};

static_assert(MergeRules<TileGrid>::MERGE_THRESHOLD == MergeResolver::MERGE_THRESHOLD);

}  // namespace

std::vector<MergePtr> MergeResolver::resolve(GameBoard& board, const GameBoard& piece, std::int32_t startX,
                                             std::int32_t startY, std::int32_t xOffset, std::int32_t yOffset) {
  std::vector<MergePtr> result;
  TileGrid grid(board, events_, &result, tiles_);
  if (xOffset == 0 && yOffset == 0) {
    MergeRules<TileGrid>::resolveFrom(grid, startX, startY);  // one position cannot make a combo streak
    return result;
  }
  TileGrid::Cells placed;
  for (std::int32_t x = startX; x < startX + xOffset; ++x) {
    for (std::int32_t y = startY; y < startY + yOffset; ++y) {
      if (board.isInBounds0based(x, y) && piece.isInBounds0based(x - startX, y - startY) &&
          piece.pieces(x - startX, y - startY)) {
        placed.push_back({x, y});
      }
    }
  }
  MergeRules<TileGrid>::resolvePlaced(grid, placed);
  return result;
}

void MergeResolver::explode(GameBoard& board, std::int32_t x, std::int32_t y) {
  TileGrid grid(board, events_, nullptr, tiles_);
  MergeRules<TileGrid>::explode(grid, x, y);
}

TurnScore MergeResolver::resolve(ValueBoard& board, ValueBoard::Cells& placed) {
  ScoredValues values(board);
  MergeRules<ScoredValues>::resolvePlaced(values, placed);
  return values.score();
}

void MergeResolver::collectGroup(const GameBoard& board, std::int32_t x, std::int32_t y,
                                 std::vector<GameBoard::Position>& alreadyMerged, std::vector<PiecePtr>& group) {
  const std::size_t known = alreadyMerged.size();
  MergeRules<TileView>::collectGroup(TileView(board), x, y, alreadyMerged);
  for (auto cell = std::next(alreadyMerged.begin(), static_cast<std::ptrdiff_t>(known)); cell != alreadyMerged.end(); ++cell) {
    group.push_back(board.pieces(cell->x, cell->y));
  }
}

}  // namespace Quillmoor::Ripened
