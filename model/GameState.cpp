#include "model/GameState.h"

#include <cmath>

#include "foundation/NrbfError.h"
#include "foundation/NrbfRegistry.h"
#include "model/NrbfRecord.h"

namespace Quillmoor::Ripened {

const NrbfClassPtr& GameState::nrbfClass() {
  static const NrbfClassPtr recordClass = NrbfRegistry::global().add(NrbfClass(
      NrbfRecord::className("GameState"),
      {NrbfMember::single("levelProgress"), NrbfMember::int32("level"), NrbfMember::int32("highScore"),
       NrbfMember::object("tutorial", GameTutorial::nrbfClass()->name)}));
  return recordClass;
}

NrbfObjectPtr GameState::toNrbf() const {
  auto object = NrbfObject::make(nrbfClass());
  object->set("levelProgress", levelProgress)
      .set("level", level)
      .set("highScore", highScore)
      .set("tutorial", tutorial ? tutorial->toNrbf() : nullptr);
  return object;
}

std::shared_ptr<GameState> GameState::fromNrbf(const NrbfObjectPtr& object) {
  if (!object || !object->is(nrbfClass()->name)) return nullptr;
  try {
    auto state = std::make_shared<GameState>();
    state->levelProgress = object->getFloat("levelProgress");
    state->level = object->getInt32("level");
    state->highScore = object->getInt32("highScore");
    state->tutorial = GameTutorial::fromNrbf(object->getObject("tutorial"));
    // Values this game never writes: a progress outside [0, 1) (NaN included) would break the
    // level arithmetic at the next game end, and a negative tutorial step deals pieces that
    // never fit.
    if (!(state->levelProgress >= 0 && state->levelProgress < 1)) throw NrbfError("GameState: levelProgress outside [0, 1)");
    if (state->tutorial && state->tutorial->tutorialStep < 0) throw NrbfError("GameState: a negative tutorial step");
    return state;
  } catch (const NrbfError&) {
    return nullptr;
  }
}

}  // namespace Quillmoor::Ripened
