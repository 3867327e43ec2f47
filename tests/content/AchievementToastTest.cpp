#include <gtest/gtest.h>

#include <string>

#include "achievements/DAchievementHub.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "tests/content/PlaySceneFixture.h"
#include "ui/CtrlUIManager.h"
#include "ui/LanguageManager.h"

namespace {

using Quillmoor::Common::Event::EventManager;
using Quillmoor::Ripened::DAchievementHub;
using Quillmoor::Ripened::Events;
using Quillmoor::Ripened::LanguageManager;

// The play scene with its interface and achievements; nothing opened yet.
class AchievementToastTest : public PlaySceneFixture {
 protected:
  void SetUp() override {}

  bool toastShown() const {
    // Only a missing card counts as not shown; the Canvas itself must exist, so the scene has to
    // be open.
    engine::GameObject* card = engine_->world().Find("Canvas")->findChildPath("AchievementToast/Card");
    return card && card->activeInHierarchy();
  }
  std::string toastText() const { return game->ui->achievementDescription.get()->text(); }
};

// A placement that merges the 20th dot unlocks "Dots lvl 1", and the toast says so.
TEST_F(AchievementToastTest, ThePlacementThatCompletesALevelShowsItsDescription) {
  open({true, "00000\r\n01000\r\n01000\r\n00000\r\n00000\r\n", true});
  game->model->nextBoard = piece(1);
  EventManager::SendEvent(Events::ON_NEXT_PIECE, {game->model->nextBoard});
  DAchievementHub* hub = DAchievementHub::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->gameObject().name(), "Managers");
  // The placed 1 joins the two on the board, so 17 + 3 = 20 reaches the level with this one move.
  hub->setVal("one", 17);
  frames(1);
  // Rules out a toast that was already up before the placement.
  EXPECT_FALSE(toastShown());

  EventManager::SendEvent(Events::ON_PLACE_PIECE, {engine::Vector2{1, 3}});
  frames(10);
  EXPECT_TRUE(hub->achievementsTracks[1][0]->isUnlocked);
  EXPECT_EQ(toastText(), "Ripen 20 dots");
  EXPECT_TRUE(toastShown());
}

TEST_F(AchievementToastTest, TheToastShowsOnTheHomeScreenToo) {
  open({true, std::nullopt, false});
  frames(1);
  DAchievementHub::Instance()->incVal("rotate", 20);
  frames(10);
  EXPECT_EQ(toastText(), "Rotate the tile 20 times");
  EXPECT_TRUE(toastShown());
}

// The toast says what was achieved in the interface language and its font, whatever the
// stored description says.
TEST_F(AchievementToastTest, TheToastSpeaksTheInterfaceLanguage) {
  open({true, std::nullopt, false});
  frames(1);
  LanguageManager::Instance().LoadLanguage(engine::SystemLanguage::Greek);
  DAchievementHub::Instance()->incVal("rotate", 20);
  frames(10);
  const engine::Text& line = *game->ui->achievementDescription.get();
  EXPECT_EQ(line.text(), "Περίστρεψε το πλακίδιο 20 φορές");
  EXPECT_EQ(line.font(), LanguageManager::GreekFontResource);
  LanguageManager::Instance().LoadLanguage(engine::SystemLanguage::English);
}

}  // namespace
