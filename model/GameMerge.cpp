/*
 * Describes how the tiles of a merging group travel to the merge cell and converts a merge to and
 * from its record. The constructor looks up each tile's cell on the board, then derives distance,
 * speed and, through getRelativeDirection, the first step. That needs the board as it was before
 * the merge, with the group still in place. Tiles are told apart by object, not by value.
 */
#include "model/GameMerge.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "foundation/NrbfRegistry.h"
#include "model/NrbfRecord.h"

namespace Quillmoor::Ripened {

namespace {

bool contains(const std::vector<PiecePtr>& tiles, const PiecePtr& tile) {
  return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

bool hasEqualNeighbourBesides(const GameBoard& board, std::int32_t x, std::int32_t y, const PiecePtr& excluded) {
  const std::int32_t value = board.pieces(x, y)->value;
  bool found = false;
  board.forEachNeighbour(x, y, [&](std::int32_t, std::int32_t, const PiecePtr& n) {
    if (n && n != excluded && n->value == value) found = true;
  });
  return found;
}

}  // namespace

GameMerge::GameMerge(std::int32_t mergedValue, std::int32_t mergeAtX, std::int32_t mergeAtY, const GameBoard& board,
                     const std::vector<PiecePtr>& merge)
    : value(mergedValue), count(static_cast<std::int32_t>(merge.size())) {
  const PiecePtr& mergeTile = board.pieces(mergeAtX, mergeAtY);
  mergePieceDetails.reserve(merge.size());
  for (const PiecePtr& tile : merge) {
    const auto at = board.getPiecePosition(tile);
    // A tile that has already left the board has no cell to start from, so the movement must be
    // recorded before the tiles are removed.
    if (!at) throw std::logic_error("GameMerge: a tile of the group is not on the board");
    const std::int32_t distance = distanceHeuristic(mergeAtX, mergeAtY, at->x, at->y);
    float speed = static_cast<float>(distance);
    // A neighbour of the merge cell with no other equal tile beside it travels at 1.5, otherwise
    // at 1; at other distances the speed equals the distance. In a lone row of three equal tiles
    // merging at the left end the speeds are 0, 1 and 2.
    if (distance == 1) speed = hasEqualNeighbourBesides(board, at->x, at->y, mergeTile) ? 1.0f : 1.5f;
    mergePieceDetails.emplace_back(tile, at->x, at->y, getRelativeDirection(board, merge, mergeAtX, mergeAtY, at->x, at->y),
                                   distance, speed);
  }
}

Direction GameMerge::getRelativeDirection(const GameBoard& board, const std::vector<PiecePtr>& merge, std::int32_t mergeAtX,
                                          std::int32_t mergeAtY, std::int32_t x, std::int32_t y) {
  if (x == mergeAtX && y == mergeAtY) return Direction::None;
  const PiecePtr& mergeTile = board.pieces(mergeAtX, mergeAtY);
  const std::int32_t value = board.pieces(x, y)->value;

  bool touchesMergeTile = false;
  int groupNeighbours = 0;
  GameBoard::Position groupNeighbour{};
  board.forEachNeighbour(x, y, [&](std::int32_t nx, std::int32_t ny, const PiecePtr& n) {
    if (!n || n->value != value) return;
    if (n == mergeTile) {
      touchesMergeTile = true;
    } else if (contains(merge, n)) {
      ++groupNeighbours;
      groupNeighbour = {nx, ny};
    }
  });

  GameBoard::Position aim{mergeAtX, mergeAtY};
  // With the merge cell at (1, 1) and the group's other tiles at (2, 1) and (2, 2), the tile at
  // (2, 2) touches just (2, 1) and so steps North; aiming at the merge cell would send it East,
  // the name for a step to the left.
  if (!touchesMergeTile && groupNeighbours == 1) aim = groupNeighbour;

  // A target column to the left decides at once; one to the right gives West only in the same row,
  // otherwise the step is vertical.
  if (aim.x < x) return Direction::East;
  if (aim.y == y) return Direction::West;
  if (aim.y > y) return Direction::South;
  return Direction::North;
}

std::int32_t GameMerge::distanceHeuristic(std::int32_t x, std::int32_t y, std::int32_t x2, std::int32_t y2) {
  return std::abs(x - x2) + std::abs(y - y2);
}

const NrbfClassPtr& GameMerge::nrbfClass() {
  static const NrbfClassPtr recordClass = NrbfRegistry::global().add(NrbfClass(
        NrbfRecord::className("GameMerge"),
        {NrbfMember::int32("value"), NrbfMember::int32("count"),
         NrbfMember::objectArray("pieces", GamePiece::nrbfClass()->name),
         NrbfMember::objectArray("mergePieceDetails", GameMergePieceDetail::nrbfClass()->name)}));
  return recordClass;
}

NrbfObjectPtr GameMerge::toNrbf(PiecesToNrbf& pieces) const {
  std::vector<NrbfObjectPtr> details;
  details.reserve(mergePieceDetails.size());
  for (const GameMergePieceDetail& detail : mergePieceDetails) details.push_back(detail.toNrbf(pieces));
  auto object = NrbfObject::make(nrbfClass());
  object->set("value", value)
      .set("count", count)
      .set("mergePieceDetails", NrbfArray::list(GameMergePieceDetail::nrbfClass()->name, std::move(details)));
  return object;
}

std::shared_ptr<GameMerge> GameMerge::fromNrbf(const NrbfObjectPtr& object, RecordsFromNrbf& records) {
  if (NrbfRecord::isAbsentOrThrow(object, nrbfClass())) return nullptr;
  std::vector<GameMergePieceDetail> details;
  for (const NrbfObjectPtr& item : NrbfRecord::listItems(*object, "mergePieceDetails", records)) {
    auto detail = GameMergePieceDetail::fromNrbf(item, records);
    // The details are kept by value, so a null entry has nothing to move from and ends the read.
    if (!detail) throw NrbfError("GameMerge: a null movement detail");
    details.push_back(std::move(*detail));
  }
  return std::make_shared<GameMerge>(object->getInt32("value"), object->getInt32("count"), std::move(details));
}

}  // namespace Quillmoor::Ripened
