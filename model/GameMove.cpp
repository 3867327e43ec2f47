/*
 * Converts one turn to and from its stored record. Both directions hand the caller's piece map or
 * record reader down to the board and every merge, which keeps a tile they share a single object.
 * The member names in the record class are the keys both directions use, so they must change
 * together.
 */
#include "model/GameMove.h"

#include "foundation/NrbfRegistry.h"
#include "model/NrbfRecord.h"

namespace Quillmoor::Ripened {

const NrbfClassPtr& GameMove::nrbfClass() {
  static const NrbfClassPtr recordClass = NrbfRegistry::global().add(NrbfClass(
      NrbfRecord::className("GameMove"),
      {NrbfMember::object("placedBoard", GameBoard::nrbfClass()->name), NrbfMember::int32("placedOnX"),
       NrbfMember::int32("placedOnY"), NrbfMember::objectArray("merges", GameMerge::nrbfClass()->name)}));
  return recordClass;
}

NrbfObjectPtr GameMove::toNrbf(PiecesToNrbf& pieces) const {
  auto object = NrbfObject::make(nrbfClass());
  object->set("placedBoard", placedBoard ? placedBoard->toNrbf(pieces) : nullptr)
      .set("placedOnX", placedOnX)
      .set("placedOnY", placedOnY)
      .set("merges", NrbfRecord::listOf(merges, GameMerge::nrbfClass(),
                                        [&](const MergePtr& merge) { return merge->toNrbf(pieces); }));
  return object;
}

std::shared_ptr<GameMove> GameMove::fromNrbf(const NrbfObjectPtr& object, RecordsFromNrbf& records) {
  // A null object gives a null move, while an object of another class throws.
  if (NrbfRecord::isAbsentOrThrow(object, nrbfClass())) return nullptr;
  std::vector<MergePtr> merges;
  for (const NrbfObjectPtr& item : NrbfRecord::listItems(*object, "merges", records)) {
    MergePtr merge = GameMerge::fromNrbf(item, records);
    // Refused here because toNrbf and GameStats dereference every merge without a check.
    if (!merge) throw NrbfError("GameMove: a null merge");
    merges.push_back(std::move(merge));
  }
  return std::make_shared<GameMove>(GameBoard::fromNrbf(object->getObject("placedBoard"), records),
                                    object->getInt32("placedOnX"), object->getInt32("placedOnY"), std::move(merges));
}

}  // namespace Quillmoor::Ripened
