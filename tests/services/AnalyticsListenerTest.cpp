/*
 * Sends game events over the static event bus and checks which analytics entries the listener
 * component logs for them. The fixture puts one AnalyticsListener into an engine world and fills a
 * GameModel with known numbers. A test then changes the model or the ads manager's multiplier,
 * sends an event and compares the recorded entries at once, with no frame in between, so the
 * listener has to react inside SendEvent. The order of subscriptions on the bus matters too: a
 * handler may send a second event while the first is still being delivered.
 */
#include "services/AnalyticsListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "model/GameModel.h"
#include "model/GameState.h"
#include "model/GameStats.h"
#include "services/CtrlAdsManager.h"
#include "tests/support/RecordingAnalytics.h"

namespace {

using Quillmoor::Common::Event::EventArgs;
using Quillmoor::Common::Event::EventManager;
using namespace Quillmoor::Ripened;
using Logged = RecordingAnalytics::Logged;

class AnalyticsListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.world().CreateObject("AnalyticsListener").AddComponent<AnalyticsListener>();
    // One frame runs before a test sends anything, so whatever the component does in its first
    // frame is over by then.
    engine.step(1.0f / 60);
    model.state = std::make_shared<GameState>();
    model.state->level = 4;
    model.stats = std::make_shared<GameStats>();
    // The counts add up to 3 + 3 + 3 = 9, the number a finished game is expected to log as
    // game_xp.
    model.stats->mergeCounts = {3, 3, 3, 0, 0, 0, 0};
    model.stats->comboCount = 2;
    model.stats->maxCombo = 3;
    model.stats->score = 120;
  }

  // Changes the one shared model and returns its address, so the status can be set inside the
  // argument list of SendEvent. Events sent earlier carried the same pointer and would show the
  // new status as well.
  GameModel* withStatus(GameModelStatus status) {
    model.status = status;
    return &model;
  }

  engine::Engine engine;
  RecordingAnalytics analytics;
  GameModel model{1};
};

// Compares the whole list of entries for each case, so an extra entry fails as surely as a missing
// one. Four cases expect an empty list: two statuses that are not logged, the announcement of a
// merge and the dealing of a piece. For the coins, the event carries the balance first and the
// change second: {40, -10} is logged as -10 added and a balance of 40.
TEST_F(AnalyticsListenerTest, EachGameEventIsLoggedOnceWithItsParametersInOrder) {
  CtrlAdsManager::Instance()->rewardMultiplier = 3;
  engine::GameObject& piece = engine.world().CreateObject("NextPiece");
  struct Case {
    const char* what;
    const std::string& event;
    EventArgs args;
    std::vector<Logged> expected;
    // The event carries only a pointer to the shared model, so the status cannot travel in args
    // and is set on the model just before the send.
    GameModelStatus status = GameModelStatus::CREATED;  // the model's, for ON_GAME_STATE_CHANGE
  };
  GameModel* const game = &model;
  const Case cases[] = {
      {"a game starts", Events::ON_GAME_STATE_CHANGE, {game}, {{"game_start", {{"player_level", 4}}}},
       GameModelStatus::STARTED},
      {"a game ends", Events::ON_GAME_STATE_CHANGE, {game},
       {{"game_over",
         {{"game_xp", 9}, {"game_combo", 2}, {"game_max_combo", 3}, {"player_level", 4}, {"game_score", 120}}}},
       GameModelStatus::FINISHED},
      {"a board is set up", Events::ON_GAME_STATE_CHANGE, {game}, {}, GameModelStatus::INIT},
      {"a game is left", Events::ON_GAME_STATE_CHANGE, {game}, {}, GameModelStatus::STOPPED},
      {"a piece is placed", Events::ON_PIECE_PLACED, {MovePtr{}}, {{"game_onPiecePlaced", {}}}},
      {"a drop misses", Events::ON_PLACE_PIECE_FAILED, {engine::Vector2{2, 7}}, {{"game_onPlacePieceFailed", {}}}},
      {"tiles merge", Events::ON_AFTER_MERGE, {MergePtr{}}, {{"game_onPieceMerged", {}}}},
      {"an E explodes", Events::ON_AFTER_BOMB, {2, 3, std::vector<PiecePtr>{}}, {{"game_onBomb", {}}}},
      {"the next piece is recycled", Events::ON_NEXT_PIECE_CHANGED, {}, {{"game_onRecycleBin", {}}}},
      {"the wand upgrades a tile", Events::ON_MAGIC_WAND_PLACED, {1, 2}, {{"game_onMagicWand", {}}}},
      {"the wand is refused", Events::ON_MAGIC_WAND_FAILED, {1, 2}, {{"game_onMagicWandFailed", {}}}},
      {"the coins are multiplied", Events::ON_COINS_DOUBLED, {}, {{"game_onMultiplyCoins", {{"game_reward_multiplier", 3}}}}},
      {"a piece is turned", Events::ON_ROTATE_PIECE, {&piece}, {{"game_onPieceRotate", {}}}},
      {"a piece is grabbed", Events::ON_DRAG_START, {&piece, engine::Vector3{1, -6, 0}}, {{"game_onPieceGrabbed", {}}}},
      {"coins are taken", Events::ON_COINS_CHANGE, {40, -10},
       {{"game_onCoinsChange", {{"game_coins_added", -10}, {"game_coins_balance", 40}}}}},
      {"a video was watched", Events::ON_REWARDED_VIDEO_SHOWN, {}, {{"game_onRewardedVideoShown", {}}}},
      {"a merge is announced", Events::ON_BEFORE_MERGE, {MergePtr{}}, {}},
      {"a piece is dealt", Events::ON_NEXT_PIECE, {BoardPtr{}}, {}},
  };
  for (const Case& c : cases) {
    // Entries of the case before would otherwise be compared again with this one.
    analytics.events.clear();
    model.status = c.status;
    EventManager::SendEvent(c.event, c.args);
    EXPECT_EQ(analytics.events, c.expected) << c.what;
  }
}

TEST_F(AnalyticsListenerTest, ValuesAreReadWhenTheEventComes) {
  EventManager::SendEvent(Events::ON_GAME_STATE_CHANGE, {withStatus(GameModelStatus::STARTED)});
  model.state->level = 5;
  // Set before a game start that does not log it; the 2 shows up only in the entry for the coins
  // that follows.
  CtrlAdsManager::Instance()->rewardMultiplier = 2;
  EventManager::SendEvent(Events::ON_GAME_STATE_CHANGE, {withStatus(GameModelStatus::STARTED)});
  EventManager::SendEvent(Events::ON_COINS_DOUBLED);
  CtrlAdsManager::Instance()->rewardMultiplier = 4;
  EventManager::SendEvent(Events::ON_COINS_DOUBLED);
  EXPECT_EQ(analytics.events, (std::vector<Logged>{{"game_start", {{"player_level", 4}}},
                                                   {"game_start", {{"player_level", 5}}},
                                                   {"game_onMultiplyCoins", {{"game_reward_multiplier", 2}}},
                                                   {"game_onMultiplyCoins", {{"game_reward_multiplier", 4}}}}));
}

// The wand's controls switch a wand that has worked off by sending ON_MAGIC_WAND_FAILED from
// their handler of its success: before or after the analytics listener in the bus's order.
class WandSwitch final : public engine::NamedOperations {
 public:
  void onMagicWandPlaced(std::int32_t, std::int32_t) { EventManager::SendEvent(Events::ON_MAGIC_WAND_FAILED, {0, 0}); }
  const engine::HandlerTable& handlers() const override {
    // The table is built on the first call and shared by both switches.
    static const engine::HandlerTable table =
        engine::HandlerTable::For<WandSwitch>().on("onMagicWandPlaced", &WandSwitch::onMagicWandPlaced);
    return table;
  }
};

TEST_F(AnalyticsListenerTest, AWandThatWorkedIsNoFailureWhereverItsSwitchListens) {
  WandSwitch before;
  WandSwitch after;
  // The first pass adds `after` behind the analytics listener, which has been subscribed since
  // SetUp. The second pass tests the reverse order.
  for (WandSwitch* wandSwitch : {&after, &before}) {
    analytics.events.clear();
    EventManager::StartListening(Events::ON_MAGIC_WAND_PLACED, wandSwitch);
    if (wandSwitch == &before) {
      // Only this one switches the wand off now, and it comes first.
      EventManager::StopListening(Events::ON_MAGIC_WAND_PLACED, &after);
      // Ending the subscription and starting it again moves the analytics listener behind
      // `before`, so the nested failure reaches it ahead of the success that caused it.
      EventManager::StopListening(Events::ON_MAGIC_WAND_PLACED, engine.world().FindObjectOfType<AnalyticsListener>());
      EventManager::StartListening(Events::ON_MAGIC_WAND_PLACED, engine.world().FindObjectOfType<AnalyticsListener>());
    }
    EventManager::SendEvent(Events::ON_MAGIC_WAND_PLACED, {2, 2});
    EXPECT_EQ(analytics.names(), std::vector<std::string>{"game_onMagicWand"});
  }
  analytics.events.clear();
  // These are the same arguments the switch sends, so the listener cannot tell a real failure by
  // its position, only by the absence of a success around it.
  EventManager::SendEvent(Events::ON_MAGIC_WAND_FAILED, {0, 0});
  EXPECT_EQ(analytics.names(), std::vector<std::string>{"game_onMagicWandFailed"}) << "switched off by the player";
  // The switch lives on this test's stack, so its subscription is ended before it goes; `after`
  // lost its own in the loop.
  EventManager::StopListening(Events::ON_MAGIC_WAND_PLACED, &before);
}

}  // namespace
