#pragma once

#include <memory>

#include "model/GameModel.h"
#include "model/GameState.h"
#include "model/SilentEventSender.h"

// Stores progress whose tutorial is done in the bound preference store, so that the next game
// starts on the level (or an empty board) instead of the tutorial.
inline void storeFinishedTutorial() {
  Quillmoor::Ripened::GameModel model(1);
  model.setEventSender(Quillmoor::Ripened::SilentEventSender::shared());
  model.state = std::make_shared<Quillmoor::Ripened::GameState>();
  model.state->tutorial->hasFinished = true;
  model.state->tutorial->tutorialStep = 3;
  model.persistState();
}
