#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ReplayScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Button.h"
#include "model/ReplayFile.h"
#include "scene/ReplayRequest.h"
#include "ui/LanguageManager.h"
#include "ui/TextI18N.h"

namespace {

using Quillmoor::Ripened::GameReplay;
using Quillmoor::Ripened::ReplayRequest;
using ripen::content::ReplayScene;

constexpr float kStep = 1.0f / 60;

// Four turns that score 3: two 1s beside a placed 1 ripen into a 2, a wand makes it a 3.
std::shared_ptr<const GameReplay> fourTurns() {
  return std::make_shared<const GameReplay>(Quillmoor::Ripened::ReplayFile::read(
      "ripen replay 1\nseed 7\nscore 3\nboard 00000 00000 00000 00000 11000\nmoves 4\n"
      "place 2 4 10 00\nwand 2 4 3\nplace 0 0 12 00\nplace 3 0 40 30\nend\n"));
}

// The replay scene in an engine of its own, opened with a request; "home" stands for the scene
// that opened it.
class ReplaySceneTest : public ::testing::Test {
 protected:
  void open(ReplayRequest request) {
    engine_.reset();  // one engine at a time: each makes its world the current one
    engine_ = std::make_unique<engine::Engine>();
    homeBuilt_ = 0;
    engine_->scenes().registerScene(ReplayScene::kName, &ReplayScene::build);
    engine_->scenes().registerScene("home", [this](engine::World&) { ++homeBuilt_; });
    ReplayRequest::set(std::move(request));
    ASSERT_TRUE(engine_->scenes().LoadScene(ReplayScene::kName));
    frames(1);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) engine_->step(kStep);
  }

  // The object at "Canvas/NAME".
  engine::GameObject* onCanvas(const std::string& path) const {
    engine::GameObject* canvas = engine_->world().Find("Canvas");
    return canvas ? canvas->findChildPath(path.substr(path.find('/') + 1)) : nullptr;
  }

  std::string text(const char* path) const {
    const engine::GameObject* object = onCanvas(path);
    const auto* label = object ? object->GetComponent<Quillmoor::Ripened::TextI18N>() : nullptr;
    return label ? label->text() : "<none>";
  }

  bool shown(const char* path) const {
    const engine::GameObject* object = onCanvas(path);
    return object && object->activeInHierarchy();
  }

  engine::Keyboard& keyboard() { return engine::Keyboard::of(engine_->world()); }

  void SetUp() override { Quillmoor::Ripened::LanguageManager::Instance().LoadLanguage(engine::SystemLanguage::English); }

  void TearDown() override {
    ReplayRequest::set({});
    Quillmoor::Ripened::LanguageManager::Instance().LoadLanguage(engine::SystemLanguage::English);
  }

  std::unique_ptr<engine::Engine> engine_;
  int homeBuilt_ = 0;
};

// Each way out, with and without a scene to return to: back to that scene, else out of the
// program, once however often it is asked.
TEST_F(ReplaySceneTest, ClosingReturnsToTheSceneThatOpenedItOrQuits) {
  struct Case {
    const char* how;
    std::string returnScene;
  };
  for (const Case& c : {Case{"back key", "home"}, Case{"back key", ""}, Case{"Escape", "home"}, Case{"close control", "home"},
                        Case{"close control", ""}}) {
    SCOPED_TRACE(std::string(c.how) + (c.returnScene.empty() ? ", nothing to return to" : ", back to " + c.returnScene));
    open({fourTurns(), c.returnScene});
    const std::string how = c.how;
    if (how == "Escape") {
      engine_->pressBackKey();
      keyboard().press("Escape");
    } else if (how == "back key") {
      engine_->pressBackKey();
    }
    // A second close, by the control, before the first has taken effect.
    engine::GameObject* control = onCanvas("Canvas/Close");
    ASSERT_NE(control, nullptr);
    control->GetComponent<engine::Button>()->Click();
    if (how == "close control") control->GetComponent<engine::Button>()->Click();
    frames(1);
    frames(2);
    EXPECT_EQ(engine_->quitRequested(), c.returnScene.empty());
    EXPECT_EQ(homeBuilt_, c.returnScene.empty() ? 0 : 1);
    EXPECT_EQ(engine_->scenes().activeSceneName(), c.returnScene.empty() ? ReplayScene::kName : c.returnScene);
  }
}

TEST_F(ReplaySceneTest, TheLinesFollowThePlaybackInThePlayersLanguage) {
  Quillmoor::Ripened::LanguageManager::Instance().LoadLanguage(engine::SystemLanguage::German);
  open({fourTurns(), "home"});
  EXPECT_EQ(text("Canvas/Turn"), "Zug 0 von 4");
  EXPECT_EQ(text("Canvas/Score"), "Punkte 0");
  EXPECT_EQ(text("Canvas/Status"), "Läuft mit 2x");
  EXPECT_TRUE(shown("Canvas/Keys"));

  keyboard().press("Space");
  frames(1);
  EXPECT_EQ(text("Canvas/Status"), "Pausiert bei 2x");
  keyboard().press("Right");
  frames(1);
  EXPECT_EQ(text("Canvas/Turn"), "Zug 1 von 4");
  EXPECT_EQ(text("Canvas/Score"), "Punkte 3");

  keyboard().press("Space");
  frames(static_cast<int>(2 / kStep));
  EXPECT_EQ(text("Canvas/Turn"), "Zug 4 von 4");
  EXPECT_EQ(text("Canvas/Status"), "Ende: 3 Punkte, wie gespeichert");
  EXPECT_FALSE(shown("Canvas/Keys")) << "no keys to press at the end";
}

TEST_F(ReplaySceneTest, ATurnTheRulesRefuseStopsThePlaybackWithItsReason) {
  auto replay = std::make_shared<GameReplay>(*fourTurns());
  replay->moves[2].x = 2;  // onto the ripened tile
  replay->moves[2].y = 4;
  open({replay, "home"});
  frames(static_cast<int>(3 / kStep));
  EXPECT_EQ(text("Canvas/Turn"), "Turn 2 of 4");
  EXPECT_EQ(text("Canvas/Status").rfind("The rules refuse this replay: ", 0), 0u) << text("Canvas/Status");
  EXPECT_FALSE(shown("Canvas/Keys"));
}

TEST_F(ReplaySceneTest, WithoutAReplayItSaysSoAndStillCloses) {
  open({nullptr, "home"});
  EXPECT_EQ(text("Canvas/Status"), "There is no replay to play");
  engine_->pressBackKey();
  frames(3);
  EXPECT_EQ(homeBuilt_, 1);
}

}  // namespace
