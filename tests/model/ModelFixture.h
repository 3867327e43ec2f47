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

  // The held piece turned `rotations` quarter turns, with its cell [0, 0] on (x, y).
  struct Placement {
    int rotations, x, y;
  };

  // Every placement of the held piece that fits, in each of its four turns.
  std::vector<Placement> placements() const {
    std::vector<Placement> found;
    auto piece = *model.nextBoard;
    for (int rotations = 0; rotations < 4; ++rotations) {
      for (int x = -1; x < 5; ++x)
        for (int y = -1; y < 5; ++y)
          if (model.board->IsValidMerge(piece, x, y)) found.push_back({rotations, x, y});
      piece.rotateBoard();
    }
    return found;
  }

  engine::World world;
  engine::World::Scope scope{world};
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs{*store};
  GameModel model{5};
  EventRecorder recorder{&model};
};

}  // namespace ripen::test
