#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "content/MainScene.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/input/Touch.h"
#include "engine/prefs/PlayerPrefs.h"
#include "model/StoredGame.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "model/GameModel.h"
#include "platform/LocalAppServices.h"
#include "platform/LocalCurrencyStorage.h"
#include "model/SilentEventSender.h"
#include "scene/CtrlGame.h"
#include "tests/support/FinishedTutorial.h"

// A piece board of one tile (`right` 0) or a pair side by side, as the model deals them.
inline Quillmoor::Ripened::BoardPtr piece(std::int32_t left, std::int32_t right = 0) {
  auto board = std::make_shared<Quillmoor::Ripened::GameBoard>(2);
  board->setPiece(0, 0, std::make_shared<Quillmoor::Ripened::GamePiece>(left));
  if (right) board->setPiece(1, 0, std::make_shared<Quillmoor::Ripened::GamePiece>(right));
  return board;
}

// The real play scene in an engine of its own, on an in-memory preference store: progress
// with the tutorial done (unless asked otherwise), the pieces from a fixed seed, an optional
// level description, and helpers that play frames and fingers.
class PlaySceneFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60;

  struct Options {
    bool tutorialDone = true;
    std::optional<std::string> level;  // rows separated by "\r\n"; none: the scene's own
    bool startGame = true;
  };

  // A scene opened on a level of its own starts a fresh game: a game left in progress by an
  // earlier open of the same store would be resumed instead.
  void open(const Options& options) {
    if (options.tutorialDone) storeFinishedTutorial();
    if (options.level) Quillmoor::Ripened::StoredGame::forget();
    engine_.reset();  // one engine at a time: each makes its world the current one
    engine_ = std::make_unique<engine::Engine>();
    engine_->scenes().registerScene(ripen::content::MainScene::kName, &ripen::content::MainScene::build);
    engine_->scenes().LoadScene(ripen::content::MainScene::kName);
    game = engine_->world().FindObjectOfType<Quillmoor::Ripened::CtrlGame>();
    ASSERT_NE(game, nullptr);
    game->seed = 7;
    if (options.level) game->levelAsset = options.level;
    game->startOnFirstFrame = options.startGame;
    frames(1);
  }

  void SetUp() override { open({}); }

  void frames(int count, float dt = kStep) {
    for (int i = 0; i < count; ++i) engine_->step(dt);
  }

  // Plays frames until no merge is queued or playing and no view is on its way out.
  bool settle(int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (settled()) return true;
      frames(1);
    }
    return settled();
  }

  bool settled() const {
    if (!game->playbackIdle()) return false;
    for (const auto& child : game->board->children()) {
      if (child->destroyPending()) return false;
    }
    return true;
  }

  engine::Vector2 toScreen(engine::Vector3 world) const {
    const engine::Vector3 s = engine::Camera::main(engine_->world())->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  // A finger down at `from`, moved to `to` over half a second and held there `holdSeconds`,
  // then lifted (all in world units).
  void drag(engine::Vector3 from, engine::Vector3 to, float holdSeconds = 0.5f) {
    engine::Touch& touch = engine::Touch::of(engine_->world());
    touch.pointerDown(0, toScreen(from));
    constexpr int kMoveFrames = 30;
    for (int i = 1; i <= kMoveFrames; ++i) {
      touch.pointerMove(0, toScreen(engine::Vector3::lerp(from, to, static_cast<float>(i) / kMoveFrames)));
      frames(1);
    }
    frames(static_cast<int>(holdSeconds / kStep));
    touch.pointerUp(0, toScreen(to));
    frames(1);
  }

  // The finger position that brings the next piece's top-left cell onto board cell (x, y),
  // shifted by `dx`, `dy` world units, for a piece that was not rotated.
  engine::Vector3 fingerFor(float x, float y, float dx = 0, float dy = 0) const {
    const engine::Vector3 rest = game->getPositionDependingOnRotation();
    const float offsetX = ripen::content::MainScene::kDropOffsetX;
    return {x + offsetX - rest.x + dx, -y - 1 - rest.y + dy, 0};
  }

  // The values the board views show, row by row ("0" for none, "*" for two views of a cell).
  std::string viewRows() const {
    std::string rows;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        int found = 0;
        engine::GameObject* view = nullptr;
        for (const auto& child : game->board->children()) {
          if (child->name() == Quillmoor::Ripened::CtrlGame::viewName(x, y) && !child->destroyPending()) {
            ++found;
            view = child.get();
          }
        }
        rows += found == 0 ? '0' : found > 1 ? '*' : symbolOf(*view);
        if (view) {
          EXPECT_NEAR(view->transform().position().x, static_cast<float>(x), 1e-4f) << view->name();
          EXPECT_NEAR(view->transform().position().y, static_cast<float>(-y), 1e-4f) << view->name();
        }
      }
      rows += "\r\n";
    }
    return rows;
  }

  std::string modelRows() const { return game->model->board->asString(); }

  // The object at a path whose first name is a root object ("Canvas/HomeScreen/PlayButton").
  engine::GameObject* find(const std::string& path) const;
  // The object at the path is there and active in the hierarchy.
  bool shown(const std::string& path) const;
  // Clicks the button at the path, which must be shown and take the click.
  void click(const std::string& path);
  // The text of the label at the path, or else of the first label below it (a badge's, a
  // card's); "<none>" when there is none.
  std::string textOf(const std::string& path) const;

  static char symbolOf(const engine::GameObject& view);

  // The scene's app-services check answers on a thread of its own, joined when the fixture goes.
  platform::LocalAppServices appServices_{"file:///dev/null"};
  platform::AppServices::Binding::Scope appServicesScope_{appServices_};
  std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs_{*store_};
  std::unique_ptr<platform::LocalCurrencyStorage> coins_ = platform::LocalCurrencyStorage::inMemory();
  platform::CurrencyStorage::Scope wallet_{*coins_};
  std::unique_ptr<engine::Engine> engine_;
  Quillmoor::Ripened::CtrlGame* game = nullptr;
};
