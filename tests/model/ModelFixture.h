#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "tests/model/BoardText.h"
#include "tests/model/EventRecorder.h"

namespace ripen::test {

// A world for the bus, a throw-away preference store, a seeded model and a recorder of its
// events.
class ModelFixture : public ::testing::Test {
 protected:
  using GameModel = Quillmoor::Ripened::GameModel;
  using Status = Quillmoor::Ripened::GameModelStatus;
  using Rows = std::vector<std::string>;

  static std::string description(const Rows& rows) {
    std::string text;
    for (const auto& row : rows) text += row + "\r\n";
    return text;
  }

  // Stores progress with the tutorial behind the player.
  void finishTutorial() {
    model.InitModel();
    model.state->tutorial->hasFinished = true;
    model.persistState();
  }

  // A started normal game on `rows`, holding `piece` when given; the recorder starts empty.
  void startOn(const Rows& rows, Quillmoor::Ripened::BoardPtr piece = nullptr) {
    finishTutorial();
    model.InitModel(description(rows));
    model.StartGame();
    if (piece) model.nextBoard = std::move(piece);
    recorder.clear();
  }

  engine::World world;
  engine::World::Scope scope{world};
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs{*store};
  GameModel model{5};
  EventRecorder recorder{&model};
};

}  // namespace ripen::test
