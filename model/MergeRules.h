#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "model/GameBoard.h"
#include "model/GamePiece.h"

namespace Quillmoor::Ripened {

// The merge rules, written once for any grid of tiles: the game's board of tiles with their
// records and events, and a ValueBoard of a preview, which only adds up points (both in
// MergeResolver). Grid offers
//   Cells                                  a list of positions (push_back, size, begin, end)
//   isInBounds0based(x, y), occupied(x, y), valueAt(x, y) (of an occupied cell)
//   holds(x, y, value)                     whether a tile of that value lies on (x, y)
//   forEachNeighbour(x, y, visit)          visit(nx, ny, ...) as GameBoard orders them
//   clear(x, y), ripen(x, y, value)        empty a cell; put a new tile there
//   beforeMerge(x, y, value, group) -> R   the group, still on the grid, merges into (x, y)
//   afterMerge(const R&)                   the group is gone and the new tile is there
//   beforeExplosion(x, y, cleared) -> C    the tiles of the 3 x 3 square, still there
//   afterExplosion(x, y, C)                the square is clear
//   comboStreak(merges)                    a further placed tile started a merge of its own
template <class Grid>
class MergeRules {
 public:
  using Cells = typename Grid::Cells;
  // The fewest equal tiles that merge.
  static constexpr std::int32_t MERGE_THRESHOLD = 3;

  // Resolves the cells a placed piece has just covered (column by column): lowest value
  // first, equal values in the order given, cascades included. Sorts `placed` so.
  static void resolvePlaced(Grid& grid, Cells& placed) {
    sortByValue(grid, placed);
    std::int32_t mergesFound = 0;
    for (const GameBoard::Position& at : placed) {
      if (resolveFrom(grid, at.x, at.y) && ++mergesFound >= 2) grid.comboStreak(mergesFound);
    }
  }

  // Merges the group reached from (x, y) if it has at least three tiles, and its cascade;
  // false when nothing merged. The group's cells are emptied; the group either explodes
  // (value 7) or leaves one upgraded tile on (x, y), which alone can start the cascade.
  static bool resolveFrom(Grid& grid, std::int32_t x, std::int32_t y) {
    if (!grid.occupied(x, y)) return false;
    const std::int32_t value = grid.valueAt(x, y);
    bool equalNeighbour = false;
    grid.forEachNeighbour(x, y, [&](std::int32_t nx, std::int32_t ny, const auto&...) { equalNeighbour |= grid.holds(nx, ny, value); });
    if (!equalNeighbour) return false;  // the common case: no group to search for
    Cells group;
    collectGroup(grid, x, y, group);
    if (static_cast<std::int32_t>(group.size()) < MERGE_THRESHOLD) return false;
    const auto merge = grid.beforeMerge(x, y, value, group);
    for (const GameBoard::Position& cell : group) grid.clear(cell.x, cell.y);
    if (value == GamePiece::E) {
      explode(grid, x, y);
      grid.afterMerge(merge);
      return true;
    }
    grid.ripen(x, y, value + 1);
    grid.afterMerge(merge);
    for (const GameBoard::Position& cell : group) resolveFrom(grid, cell.x, cell.y);
    return true;
  }

  // Clears the in-grid part of the 3 x 3 square around (x, y).
  static void explode(Grid& grid, std::int32_t x, std::int32_t y) {
    Cells cleared;
    for (std::int32_t bx = x - 1; bx <= x + 1; ++bx) {
      for (std::int32_t by = y - 1; by <= y + 1; ++by) {
        if (grid.isInBounds0based(bx, by) && grid.occupied(bx, by)) cleared.push_back({bx, by});
      }
    }
    auto explosion = grid.beforeExplosion(x, y, cleared);
    for (const GameBoard::Position& cell : cleared) grid.clear(cell.x, cell.y);
    grid.afterExplosion(x, y, std::move(explosion));
  }

  // Appends to `alreadyMerged` the connected group of equal tiles reached from (x, y), depth
  // first over the neighbours below, above, right, left, each cell once. The start cell is not
  // marked first, so it is collected when the search comes back to it; a tile without an
  // equal neighbour adds nothing.
  template <class Positions>
  static void collectGroup(const Grid& grid, std::int32_t x, std::int32_t y, Positions& alreadyMerged) {
    if (!grid.occupied(x, y)) return;
    const std::int32_t value = grid.valueAt(x, y);
    grid.forEachNeighbour(x, y, [&](std::int32_t nx, std::int32_t ny, const auto&...) {
      if (!grid.holds(nx, ny, value)) return;
      const GameBoard::Position at{nx, ny};
      if (std::find(alreadyMerged.begin(), alreadyMerged.end(), at) != alreadyMerged.end()) return;
      alreadyMerged.push_back(at);
      collectGroup(grid, nx, ny, alreadyMerged);
    });
  }

 private:
  // A stable insertion sort: a placed piece covers a handful of cells, and it allocates nothing.
  static void sortByValue(const Grid& grid, Cells& cells) {
    const auto valueOn = [&](const GameBoard::Position& p) { return grid.occupied(p.x, p.y) ? grid.valueAt(p.x, p.y) : 0; };
    for (auto it = cells.begin(); it != cells.end(); ++it) {
      for (auto at = it; at != cells.begin() && valueOn(*at) < valueOn(*(at - 1)); --at) std::iter_swap(at, at - 1);
    }
  }
};

}  // namespace Quillmoor::Ripened
