/*
 * Converts the movement of one merging tile to and from its stored record, with the tile itself
 * handed on to GamePiece.
 */
#include "model/GameMergePieceDetail.h"

#include "foundation/NrbfRegistry.h"
#include "model/NrbfRecord.h"

namespace Quillmoor::Ripened {

const NrbfClassPtr& GameMergePieceDetail::nrbfClass() {
  static const NrbfClassPtr recordClass = NrbfRegistry::global().add(NrbfClass(
        NrbfRecord::className("GameMergePieceDetail"),
        {NrbfMember::object("piece", GamePiece::nrbfClass()->name), NrbfMember::int32("x"), NrbfMember::int32("y"),
         NrbfMember::int32("dir"), NrbfMember::int32("distance"), NrbfMember::single("speed")}));
  return recordClass;
}

NrbfObjectPtr GameMergePieceDetail::toNrbf(PiecesToNrbf& pieces) const {
  auto object = NrbfObject::make(nrbfClass());
  object->set("piece", GamePiece::toNrbf(piece, pieces))
      .set("x", x)
      .set("y", y)
      .set("dir", static_cast<std::int32_t>(dir))
      .set("distance", distance)
      .set("speed", speed);
  return object;
}

std::shared_ptr<GameMergePieceDetail> GameMergePieceDetail::fromNrbf(const NrbfObjectPtr& object,
                                                                     RecordsFromNrbf& records) {
  // An absent record gives null here, and GameMerge::fromNrbf refuses the merge that contains it.
  if (NrbfRecord::isAbsentOrThrow(object, nrbfClass())) return nullptr;
  // The cast to Direction keeps a number that matches no enumerator just as it was read. A stored
  // 0 stands for both None and West, which share that number.
  return std::make_shared<GameMergePieceDetail>(GamePiece::fromNrbf(object->getObject("piece"), records),
                                                object->getInt32("x"), object->getInt32("y"),
                                                static_cast<Direction>(object->getInt32("dir")),
                                                object->getInt32("distance"), object->getFloat("speed"));
}

}  // namespace Quillmoor::Ripened
