/*
 * Converts the lasting progress to and from its stored record. Reading turns a wrong class or a
 * malformed member into a null result instead of an exception, and mends out-of-range values
 * before the state is handed out. Writing stores the members as they are, with no range check.
 */
#include "model/GameState.h"

#include <string>

#include "engine/log/Debug.h"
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

// A progress outside [0, 1) would break the level arithmetic at the next game end, and a
// negative tutorial step deals pieces that never fit. Earned levels and the high score stay.
void GameState::repair() {
  // The negated form also catches NaN, for which both comparisons are false. A stored 0.999 stays,
  // while 1.0 becomes 0.
  if (!(levelProgress >= 0 && levelProgress < 1)) {
    engine::Debug::LogWarning("GameState: the stored levelProgress " + std::to_string(levelProgress) +
                              " is outside [0, 1); it is repaired to 0");
    levelProgress = 0;
  }
  if (tutorial && tutorial->tutorialStep < 0) {
    // A step of -2 becomes STEPS for a finished tutorial, so that it does not start over, and 0
    // for an unfinished one.
    const std::int32_t repaired = tutorial->hasFinished ? GameTutorial::STEPS : 0;
    engine::Debug::LogWarning("GameState: the stored tutorial step " + std::to_string(tutorial->tutorialStep) +
                              " is negative; it is repaired to " + std::to_string(repaired));
    tutorial->tutorialStep = repaired;
  }
}

std::shared_ptr<GameState> GameState::fromNrbf(const NrbfObjectPtr& object) {
  // Tested before the try block, so null and foreign objects yield null without an exception.
  if (!object || !object->is(nrbfClass()->name)) return nullptr;
  try {
    auto state = std::make_shared<GameState>();
    state->levelProgress = object->getFloat("levelProgress");
    state->level = object->getInt32("level");
    state->highScore = object->getInt32("highScore");
    state->tutorial = GameTutorial::fromNrbf(object->getObject("tutorial"));
    state->repair();
    return state;
  } catch (const NrbfError&) {
    return nullptr;
  }
}

}  // namespace Quillmoor::Ripened
