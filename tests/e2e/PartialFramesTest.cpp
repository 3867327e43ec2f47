#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/BestTextRenderer.h"
#include "app/headless/LogRecorder.h"
#include "app/headless/ObjectPath.h"
#include "app/headless/ScriptedConfigSource.h"
#include "app/render/FrameRenderer.h"
#include "app/session/FrontEnd.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceBindings.h"
#include "content/IntroScene.h"
#include "content/MainScene.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "platform/LocalCurrencyStorage.h"
#include "scene/CtrlGame.h"
#include "tests/support/FinishedTutorial.h"

namespace {

using Quillmoor::Common::Event::EventManager;
using Quillmoor::Ripened::Events;
using ripen::app::PixelBuffer;
using ripen::app::PixelRect;

constexpr float kStep = 1.0f / 60;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A screen that keeps what it was shown, updated only in the changed rectangles, as the window's
// surface is; it counts the frames that changed less than a quarter of it.
class SurfaceFrontEnd final : public ripen::app::FrontEnd {
 public:
  int width() const override { return kWidth; }
  int height() const override { return kHeight; }
  void pollEvents(Events&) override {}
  void present(const PixelBuffer& frame) override { screen = frame; }
  void presentChanges(const PixelBuffer& frame, std::span<const PixelRect> changed) override {
    if (screen.width() != frame.width() || screen.height() != frame.height()) screen = PixelBuffer(frame.width(), frame.height());
    std::int64_t area = 0;
    for (const PixelRect& rect : changed) {
      area += rect.area();
      for (int y = rect.y; y < rect.bottom(); ++y) {
        std::copy_n(frame.row(y) + rect.x * 4, rect.width * 4, screen.row(y) + rect.x * 4);
      }
    }
    if (area * 4 < static_cast<std::int64_t>(kWidth) * kHeight) ++smallChanges;
  }
  ripen::app::TextRenderer& text() override { return *text_; }

  PixelBuffer screen;
  int smallChanges = 0;

 private:
  std::unique_ptr<ripen::app::TextRenderer> text_ = ripen::app::makeTextRenderer();
};

// The game on a fresh in-memory store, its tutorial done; the screen shown frame by frame as
// the window shows it, checked against the whole frame drawn from scratch.
class PartialFramesTest : public ::testing::Test {
 protected:
  void start(const char* scene, bool skipHome) {
    storeFinishedTutorial();
    std::string error;
    ASSERT_TRUE(session.loadScene(scene, error)) << error;
    services.settle();
    if (auto* game = this->game()) {
      game->seed = 7;
      game->startOnFirstFrame = skipHome;
      // 24 tiles that do not merge and the centre free between two 1s and two 2s.
      game->levelAsset = "45645\r\n56256\r\n41014\r\n56256\r\n45645\r\n";
    }
  }

  Quillmoor::Ripened::CtrlGame* game() { return session.world().FindObjectOfType<Quillmoor::Ripened::CtrlGame>(); }

  ripen::app::ScreenPoint screenOf(float worldX, float worldY) {
    const engine::Vector3 at = engine::Camera::main(session.world())->WorldToScreenPoint({worldX, worldY, 0});
    return {at.x, at.y};
  }

  void click(const char* path) {
    engine::GameObject* object = ripen::app::ObjectPath::resolve(session.world(), path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << path;
  }

  // Steps and shows `count` frames, each frame on the screen as drawn whole.
  void frames(int count, const std::string& what) {
    for (int i = 0; i < count; ++i) {
      session.step(kStep);
      session.present();
      const PixelBuffer& whole = fromScratch.draw(session.world(), kWidth, kHeight);
      ASSERT_EQ(frontEnd.screen.width(), kWidth);
      ASSERT_TRUE(frontEnd.screen == whole) << what << ", frame " << i << ": " << firstDifference(whole);
    }
  }

  std::string firstDifference(const PixelBuffer& whole) const {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (!(frontEnd.screen.at(x, y) == whole.at(x, y))) return "pixel " + std::to_string(x) + ", " + std::to_string(y);
      }
    }
    return "none";
  }

  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs{*store};
  std::unique_ptr<platform::LocalCurrencyStorage> coins = platform::LocalCurrencyStorage::inMemory();
  platform::CurrencyStorage::Scope wallet{*coins};
  ripen::app::LogRecorder log;
  ripen::app::ServiceBindings services{std::nullopt, std::make_unique<ripen::app::ScriptedConfigSource>()};
  SurfaceFrontEnd frontEnd;
  ripen::app::GameSession session{frontEnd};
  ripen::app::FrameRenderer fromScratch{frontEnd.text()};
};

// A single 1 dragged from the holder over the board into the centre: it ripens twice with
// the 1s and then the 2s beside it, and the score counts up.
TEST_F(PartialFramesTest, ADraggedPieceItsMergesAndTheCountingScoreShowAsDrawnWhole) {
  start(ripen::content::MainScene::kName, true);
  frames(30, "the board pops in");
  auto single = std::make_shared<Quillmoor::Ripened::GameBoard>(2);
  single->setPiece(0, 0, std::make_shared<Quillmoor::Ripened::GamePiece>(1));
  game()->model->nextBoard = single;
  EventManager::SendEvent(Events::ON_NEXT_PIECE, {single});
  frames(10, "the next piece");
  const int before = frontEnd.smallChanges;
  session.pointerDown(0, screenOf(2, -6.5f));
  frames(10, "the piece held");
  for (int i = 1; i <= 40; ++i) {
    const float t = static_cast<float>(i) / 40;
    session.pointerMove(0, screenOf(2 + 1.5f * t * (1 - t), -6.5f + 3.5f * t));
    frames(1, "the piece dragged");
  }
  EXPECT_GT(frontEnd.smallChanges - before, 30) << "a dragged piece changes a small part of the screen";
  session.pointerUp(0, screenOf(2, -3));
  frames(180, "the piece dropped, its merges and the score");
  EXPECT_NE(game()->model->board->pieces(2, 2), nullptr) << "the piece was placed";
}

TEST_F(PartialFramesTest, APopupOpeningAndClosingShowsAsDrawnWhole) {
  start(ripen::content::MainScene::kName, true);
  frames(30, "the board pops in");
  click("Canvas/GameScreen/PauseButton");
  frames(40, "the pause popup opens");
  session.backKey();
  frames(40, "the pause popup closes");
}

TEST_F(PartialFramesTest, TheIntroAndTheHomeScreenShowAsDrawnWhole) {
  start(ripen::content::IntroScene::kName, false);
  frames(360, "the intro");
}

}  // namespace
