/*
 * Converts tutorial progress to and from a stored record with two members, a boolean and a 32-bit
 * integer.
 */
#include "model/GameTutorial.h"

#include "foundation/NrbfRegistry.h"
#include "model/NrbfRecord.h"

namespace Quillmoor::Ripened {

const NrbfClassPtr& GameTutorial::nrbfClass() {
  // Registered once, on the first call. The member names and types must agree with what toNrbf
  // sets and fromNrbf reads.
  static const NrbfClassPtr recordClass = NrbfRegistry::global().add(NrbfClass(
      NrbfRecord::className("GameTutorial"), {NrbfMember::boolean("hasFinished"), NrbfMember::int32("tutorialStep")}));
  return recordClass;
}

NrbfObjectPtr GameTutorial::toNrbf() const {
  auto object = NrbfObject::make(nrbfClass());
  object->set("hasFinished", hasFinished).set("tutorialStep", tutorialStep);
  return object;
}

std::shared_ptr<GameTutorial> GameTutorial::fromNrbf(const NrbfObjectPtr& object) {
  // An object of another class throws here, before any member is read.
  if (NrbfRecord::isAbsentOrThrow(object, nrbfClass())) return nullptr;
  auto tutorial = std::make_shared<GameTutorial>();
  tutorial->hasFinished = object->getBool("hasFinished");
  tutorial->tutorialStep = object->getInt32("tutorialStep");
  return tutorial;
}

}  // namespace Quillmoor::Ripened
