#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/BestTextRenderer.h"
#include "app/headless/LogRecorder.h"
#include "app/headless/ScriptedConfigSource.h"
#include "app/session/GameSession.h"
#include "app/session/HeadlessFrontEnd.h"
#include "app/session/ServiceBindings.h"
#include "content/MainScene.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "platform/LocalCurrencyStorage.h"
#include "scene/CtrlGame.h"
#include "tests/support/FinishedTutorial.h"

// The play scene on a fresh in-memory store (or one whose tutorial is done), its pieces from
// seed 7, on a headless screen of width x height; straight into a game, or on the home screen
// as a player starts it.
class PlaySession {
 public:
  explicit PlaySession(bool tutorialDone = false, bool skipHome = true, int width = 540, int height = 960)
      : frontEnd(width, height, ripen::app::makeTextRenderer()) {
    if (tutorialDone) storeFinishedTutorial();
    std::string error;
    EXPECT_TRUE(session.loadScene(ripen::content::MainScene::kName, error)) << error;
    services.settle();
    game()->seed = 7;
    game()->startOnFirstFrame = skipHome;
  }

  Quillmoor::Ripened::CtrlGame* game() { return session.world().FindObjectOfType<Quillmoor::Ripened::CtrlGame>(); }

  ripen::app::ScreenPoint screenOf(float worldX, float worldY) {
    const engine::Vector3 at = engine::Camera::main(session.world())->WorldToScreenPoint({worldX, worldY, 0});
    return {at.x, at.y};
  }

  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs{*store};
  std::unique_ptr<platform::LocalCurrencyStorage> coins = platform::LocalCurrencyStorage::inMemory();
  platform::CurrencyStorage::Scope wallet{*coins};
  ripen::app::LogRecorder log;
  std::unique_ptr<ripen::app::ScriptedConfigSource> scriptedConfig = std::make_unique<ripen::app::ScriptedConfigSource>();
  ripen::app::ScriptedConfigSource& config = *scriptedConfig;
  ripen::app::ServiceBindings services{std::nullopt, std::move(scriptedConfig)};
  ripen::app::HeadlessFrontEnd frontEnd;
  ripen::app::GameSession session{frontEnd};
};

