#pragma once

#include <cstdint>
#include <memory>

namespace Quillmoor::Ripened {

// One tile. Tiles have identity: the playing board, the piece board it came from, merge
// records and views all hold the same object, so tiles are always handled through
// std::shared_ptr and never copied by value. The model never changes a tile's value; an
// upgrade or a merge makes a new tile.
class GamePiece {
 public:
  static constexpr std::int32_t E = 7;        // the top level, written "E"
  static constexpr std::int32_t BLOCKER = -1;  // fills cells while the tutorial runs

  explicit GamePiece(std::int32_t level) : value(level) {}

  std::int32_t value;
};

using PiecePtr = std::shared_ptr<GamePiece>;

}  // namespace Quillmoor::Ripened
