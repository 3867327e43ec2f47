/*
 * Scans every cell of a piece board and grows a rectangle around the tiles, its edges inclusive.
 */
#include "model/PieceBounds.h"

#include <algorithm>

namespace Quillmoor::Ripened {

std::optional<PieceBounds> PieceBounds::of(const GameBoard& piece) {
  std::optional<PieceBounds> bounds;
  for (std::int32_t x = 0; x < piece.size(); ++x) {
    for (std::int32_t y = 0; y < piece.size(); ++y) {
      if (!piece.pieces(x, y)) continue;
      if (!bounds) {
        // The first tile sets all four edges: a lone tile at (1, 2) gives 1, 2, 1, 2.
        bounds = PieceBounds{x, y, x, y};
        continue;
      }
      bounds->left = std::min(bounds->left, x);
      bounds->top = std::min(bounds->top, y);
      bounds->right = std::max(bounds->right, x);
      bounds->bottom = std::max(bounds->bottom, y);
    }
  }
  return bounds;
}

}  // namespace Quillmoor::Ripened
