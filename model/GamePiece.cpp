/*
 * Stores a tile as a single integer, going through an identity map both ways so that tile identity
 * survives a save and a load.
 */
#include "model/GamePiece.h"

#include "foundation/NrbfRegistry.h"
#include "model/NrbfRecord.h"

namespace Quillmoor::Ripened {

const NrbfClassPtr& GamePiece::nrbfClass() {
  static const NrbfClassPtr recordClass =
      NrbfRegistry::global().add(NrbfClass(NrbfRecord::className("GamePiece"), {NrbfMember::int32("value")}));
  return recordClass;
}

NrbfObjectPtr GamePiece::toNrbf(const PiecePtr& piece, PiecesToNrbf& pieces) {
  return pieces.convert(piece.get(), [&] {
    auto object = NrbfObject::make(nrbfClass());
    object->set("value", piece->value);
    return object;
  });
}

PiecePtr GamePiece::fromNrbf(const NrbfObjectPtr& object, RecordsFromNrbf& records) {
  if (NrbfRecord::isAbsentOrThrow(object, nrbfClass())) return nullptr;
  // The key is the address of the stored object, so two records that refer to it receive the same
  // GamePiece.
  return records.convertPiece(object.get(), [&] { return std::make_shared<GamePiece>(object->getInt32("value")); });
}

}  // namespace Quillmoor::Ripened
