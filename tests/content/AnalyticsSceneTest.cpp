#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "services/CtrlStore.h"
#include "tests/content/PlaySceneFixture.h"
#include "tests/support/RecordingAnalytics.h"

namespace {

using Quillmoor::Common::Event::EventManager;
using Quillmoor::Ripened::BoardPtr;
using Quillmoor::Ripened::CtrlStore;
using Quillmoor::Ripened::Events;
using Logged = RecordingAnalytics::Logged;
using Names = std::vector<std::string>;

// The analytics events of the play scene as a player's actions cause them.
class AnalyticsSceneTest : public PlaySceneFixture {
 protected:
  void SetUp() override {}

  void openOn(std::initializer_list<const char*> lines, BoardPtr next) {
    std::string level;
    for (const char* line : lines) level += std::string(line) + "\r\n";
    open({true, level, true});
    // Fixes the next piece, so that the outcome of a placement is known in advance.
    game->model->nextBoard = next;
    EventManager::SendEvent(Events::ON_NEXT_PIECE, {next});
    frames(1);
    // Opening the game may log events of its own, which must not count as the test's.
    analytics.events.clear();
  }

  RecordingAnalytics analytics;
};

TEST_F(AnalyticsSceneTest, LeavingAGameLogsNothingAndARestartOnlyANewStart) {
  openOn({"00000", "01000", "00000", "00000", "00000"}, piece(2));
  game->onRestart();
  EXPECT_EQ(analytics.events, (std::vector<Logged>{{"game_start", {{"player_level", game->model->state->level}}}}))
      << "no game_over for the game that was left";
  analytics.events.clear();
  game->onHome();
  frames(2);
  EXPECT_EQ(analytics.names(), Names{});
}

// A game logs its start once: not again when Play continues it after home, nor when the next
// start resumes it.
TEST_F(AnalyticsSceneTest, AContinuedGameLogsNoNewStart) {
  openOn({"00000", "01000", "00000", "00000", "00000"}, piece(2));
  game->onHome();
  game->StartGame();
  EXPECT_EQ(game->model->status, Quillmoor::Ripened::GameModelStatus::STARTED);
  EXPECT_EQ(analytics.names(), Names{}) << "continued after home";
  engine_->quit();
  open({true, std::nullopt, true});
  ASSERT_TRUE(game->model->resumedGame());
  EXPECT_EQ(analytics.names(), Names{}) << "resumed at the next start";
  game->onRestart();
  EXPECT_EQ(analytics.names(), Names{"game_start"}) << "a restart is a new game";
}

TEST_F(AnalyticsSceneTest, APlacementLogsEachMergeOfItsCascadeThenThePlacement) {
  openOn({"00000", "01000", "01000", "20200", "00000"}, piece(1));
  int merges = 0;
  // Counts merges independently of the analytics; the comparison adds 1 for a merge event and 0
  // for others.
  EventManager::Instance()->setTrace([&](const std::string& name, const auto&) { merges += name == Events::ON_AFTER_MERGE; });
  EventManager::SendEvent(Events::ON_PLACE_PIECE, {engine::Vector2{1, 3}});
  // The trace refers to the local counter, so it has to be removed before the test returns.
  EventManager::Instance()->setTrace({});
  EXPECT_EQ(merges, 2) << "the 1s ripen into a 2 that ripens with the other two";
  EXPECT_EQ(analytics.names(), (Names{"game_onPieceMerged", "game_onPieceMerged", "game_onPiecePlaced"}));
}

TEST_F(AnalyticsSceneTest, TheWandLogsARefusalAsAFailureAndASuccessAsASuccessAndItsDebit) {
  openOn({"30000", "00000", "00000", "00000", "00000"}, piece(1));
  const int price = game->powerupPrices.magicWand;
  // One coin below the price makes the activation fail, and the single coin credited later makes
  // the balance exactly enough.
  CtrlStore::creditRipenedCoins(price - 1);
  EXPECT_EQ(analytics.events, (std::vector<Logged>{{"game_onCoinsChange", {{"game_coins_added", price - 1},
                                                                           {"game_coins_balance", price - 1}}}}));
  analytics.events.clear();
  EventManager::SendEvent(Events::ON_ACTIVATE_MAGIC_WAND);
  frames(1);
  EXPECT_EQ(analytics.names(), Names{"game_onMagicWandFailed"}) << "one coin short";

  CtrlStore::creditRipenedCoins(1);
  analytics.events.clear();
  // Cell (3, 3) is 0 on this board. The refusal logs no coin change, so the full price is still
  // there for the next attempt.
  EventManager::SendEvent(Events::ON_PLACE_MAGIC_WAND, {3, 3});
  EXPECT_EQ(analytics.names(), Names{"game_onMagicWandFailed"}) << "an empty cell cannot be upgraded";

  analytics.events.clear();
  EventManager::SendEvent(Events::ON_PLACE_MAGIC_WAND, {0, 0});
  ASSERT_EQ(game->model->board->pieces(0, 0)->value, 4);
  // The 3 at (0, 0) has become a 4, and the debit takes the balance from price to 0. The whole
  // list is compared, so an extra failure event or a different order would show.
  EXPECT_EQ(analytics.events,
            (std::vector<Logged>{{"game_onPiecePlaced", {}},
                                 {"game_onCoinsChange", {{"game_coins_added", -price}, {"game_coins_balance", 0}}},
                                 {"game_onMagicWand", {}}}))
      << "the wand switched off after its success is no failure";
}

}  // namespace
