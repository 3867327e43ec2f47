#pragma once

#include <cstdint>
#include <memory>

#include "foundation/NrbfClass.h"
#include "foundation/NrbfIdentityMap.h"
#include "foundation/NrbfObject.h"
#include "model/RecordsFromNrbf.h"

namespace Quillmoor::Ripened {

class GamePiece;
using PiecePtr = std::shared_ptr<GamePiece>;
// One map per conversion keeps a tile that several records share one object in the stream.
using PiecesToNrbf = NrbfIdentityMap<GamePiece, NrbfObject>;

// One tile. Tiles have identity: the playing board, the piece board it came from, merge
// records and views all hold the same object, so tiles are always handled through
// std::shared_ptr and never copied by value. The model never changes a tile's value; an
// upgrade or a merge makes a new tile.
//
// Stored records convert as in NrbfObject: nrbfClass() / toNrbf / fromNrbf. fromNrbf gives
// null for a null object and throws NrbfError for an object of another class; the record
// roots (GameState, GameStats) turn that into an unreadable (null) record.
class GamePiece {
 public:
  static constexpr std::int32_t E = 7;        // the top level, written "E"
  static constexpr std::int32_t BLOCKER = -1;  // fills cells while the tutorial runs

  explicit GamePiece(std::int32_t level) : value(level) {}

  static const NrbfClassPtr& nrbfClass();
  static NrbfObjectPtr toNrbf(const PiecePtr& piece, PiecesToNrbf& pieces);
  static PiecePtr fromNrbf(const NrbfObjectPtr& object, RecordsFromNrbf& records);

  std::int32_t value;
};

}  // namespace Quillmoor::Ripened
