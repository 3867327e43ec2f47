#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>

#include "engine/log/Debug.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "platform/LocalAppServices.h"
#include "platform/LocalRewardedVideos.h"
#include "services/CtrlAdsManager.h"
#include "services/CtrlFirebase.h"
#include "services/CtrlStore.h"
#include "tests/content/PlaySceneFixture.h"
#include "ui/CtrlUIManager.h"

namespace {

using Quillmoor::Common::Event::EventManager;
using Quillmoor::Ripened::CtrlAdsManager;
using Quillmoor::Ripened::CtrlFirebase;
using Quillmoor::Ripened::CtrlStore;
using Quillmoor::Ripened::CtrlUIManager;
using Quillmoor::Ripened::Events;
using Quillmoor::Ripened::GameModelStatus;
using Pause = platform::LocalRewardedVideos::Pause;

constexpr const char* kEmptyLevel = "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n";
constexpr std::chrono::milliseconds kWait{2000};
constexpr int kMergedTiles = 40;  // 80 coins won
constexpr int kLoseCountFrames = 72;   // 1.2 s at 60 frames a second
constexpr int kCoinsCountFrames = 96;  // 1.6 s

// The play scene on a held ad network: a video loads, plays and ends only when the test says
// so. A game is started from the home screen and finished with 40 merged tiles.
class EndOfGameTest : public PlaySceneFixture {
 protected:
  void SetUp() override {
    open({true, kEmptyLevel, false});
    ui = game->ui;
    ASSERT_NE(ui, nullptr);
    frames(1);
    click("Canvas/HomeScreen/PlayButton");
    frames(1);
  }

  void loadVideo() {
    ASSERT_TRUE(network.endPause(Pause::Load, kWait));
    settleAds();
  }

  // The network has reported what it did; the next frame hands it to the game.
  void settleAds() {
    ASSERT_TRUE(network.settle(kWait));
    frames(1);
  }

  // The configuration with its fetched values active (here: the defaults, no source is set).
  CtrlFirebase& activeConfig() {
    CtrlFirebase& config = *CtrlFirebase::Instance();
    config.threshold1();
    return config;
  }

  // Every score band offers this multiplier only.
  void offerOnly(int multiplier) {
    CtrlFirebase& config = activeConfig();
    CtrlFirebase::Multipliers only{{2, 0}, {3, 0}, {4, 0}};
    only[multiplier] = 1;
    config.level1Multipliers = config.level2Multipliers = config.level3Multipliers = only;
  }

  // The game ends with `merged` tiles merged; the full board is in view until its moment is over.
  void endGame(int levelsGained = 0, int merged = kMergedTiles) {
    game->model->stats->mergeCounts[0] = merged;
    game->model->state->level = ui->startLevel + levelsGained;
    game->model->status = GameModelStatus::FINISHED;
    EventManager::SendEvent(Events::ON_GAME_STATE_CHANGE, {game->model.get()});
  }

  int finalBoardFrames() const { return static_cast<int>(std::ceil(ui->finalBoardSeconds / kStep)); }

  bool endShown() const { return ui->isPopUpOpen("losePopUp") || shown("Canvas/LoseScreen"); }

  // The game ends, and its full board is seen until the lose popup or the lose screen comes;
  // the frames that took (-1: neither came).
  int finishGame(int levelsGained = 0, int merged = kMergedTiles) {
    endGame(levelsGained, merged);
    for (int frame = 0; frame <= 2 * finalBoardFrames(); ++frame) {
      if (endShown()) return frame;
      frames(1);
    }
    return -1;
  }

  // Plays frames until the label shows `text`; the number of frames that took, or -1.
  int framesUntil(const std::string& path, const std::string& text, int most) {
    for (int frame = 0; frame <= most; ++frame) {
      if (textOf(path) == text) return frame;
      frames(1);
    }
    return -1;
  }

  // The offer is taken and the video plays.
  void watch() {
    click("Canvas/LosePopUp/Card/OfferButton");
    settleAds();
    ASSERT_EQ(network.pausing(), Pause::Clip);
  }

  int coins() const { return CtrlStore::getAvailableRipenedCoins(); }

  // The app services answer on threads of their own, joined when the fixture goes.
  platform::LocalAppServices services{""};
  platform::AppServices::Binding::Scope servicesScope{services};
  platform::LocalRewardedVideos network{{std::chrono::milliseconds(800), std::chrono::milliseconds(3000)},
                                        platform::LocalRewardedVideos::Held{}};
  platform::RewardedVideos::Binding::Scope networkScope{network};
  engine::Debug::Capture log;
  CtrlUIManager* ui = nullptr;
};

// The full board stays in view with its line a moment before the lose popup covers it.
TEST_F(EndOfGameTest, TheFullBoardIsSeenAMomentBeforeTheLosePopup) {
  loadVideo();
  EXPECT_FALSE(shown("Canvas/GameScreen/BoardFull"));
  endGame();
  EXPECT_TRUE(shown("Canvas/GameScreen/BoardFull"));
  EXPECT_EQ(textOf("Canvas/GameScreen/BoardFull"), "The board is full!");
  const int waited = finishGame();
  EXPECT_NEAR(waited, finalBoardFrames(), 1);
  EXPECT_GT(ui->finalBoardSeconds, 0.5f);
  EXPECT_TRUE(ui->isPopUpOpen("losePopUp"));
}

// Home, or a new game, during that moment: no popup comes over the next screen.
TEST_F(EndOfGameTest, LeavingDuringTheMomentOpensNoEndOfGamePopup) {
  loadVideo();
  endGame();
  frames(10);
  ui->onReset();
  frames(finalBoardFrames() + 10);
  EXPECT_EQ(game->model->status, GameModelStatus::STARTED);
  EXPECT_FALSE(ui->isPopUpOpen("losePopUp"));
  EXPECT_FALSE(shown("Canvas/LoseScreen"));
  EXPECT_FALSE(shown("Canvas/GameScreen/BoardFull"));
}

// A score above the high score of the game's start is marked on the lose popup and the lose
// screen; an equal one is not.
TEST_F(EndOfGameTest, ANewHighScoreIsMarkedOnTheLosePopupAndTheLoseScreen) {
  const struct {
    int score;
    bool marked;
  } cases[] = {{121, true}, {120, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    SetUp();
    if (!network.isLoaded()) loadVideo();
    ui->startHighScore = 120;
    game->model->stats->score = c.score;
    ASSERT_GE(finishGame(), 0);
    ASSERT_TRUE(ui->isPopUpOpen("losePopUp"));
    EXPECT_EQ(shown("Canvas/LosePopUp/Card/NewHighScore"), c.marked);
    EXPECT_EQ(textOf("Canvas/LosePopUp/Card/NewHighScore/Text"), "NEW HIGH SCORE!");
    click("Canvas/LosePopUp/Card/DeclineButton");
    frames(1);
    ASSERT_TRUE(shown("Canvas/LoseScreen"));
    EXPECT_EQ(shown("Canvas/LoseScreen/NewHighScore"), c.marked);
  }
}

// Nothing to multiply: no offer of "0 additional coins", no video; the lose screen.
TEST_F(EndOfGameTest, AGameThatWonNoCoinsGoesToTheLoseScreenWithoutAnOffer) {
  loadVideo();
  ASSERT_GE(finishGame(0, 0), 0);
  EXPECT_FALSE(ui->isPopUpOpen("losePopUp"));
  EXPECT_TRUE(shown("Canvas/LoseScreen"));
  EXPECT_EQ(textOf("Canvas/LoseScreen/CoinsCard/Count"), "0");
  EXPECT_TRUE(network.isLoaded()) << "no video was played";
}

// The video expires while the lose popup waits: the offer goes, and comes back with the next one.
TEST_F(EndOfGameTest, TheLosePopupsOfferFollowsTheLoadedVideo) {
  offerOnly(2);
  loadVideo();
  finishGame();
  frames(kLoseCountFrames + 1);
  ASSERT_TRUE(shown("Canvas/LosePopUp/Card/OfferButton"));
  network.expire();
  settleAds();
  EXPECT_FALSE(network.isLoaded());
  EXPECT_TRUE(ui->isPopUpOpen("losePopUp"));
  EXPECT_FALSE(shown("Canvas/LosePopUp/Card/OfferButton"));
  EXPECT_EQ(textOf("Canvas/LosePopUp/Card/Title"), "Coins earned");
  loadVideo();
  EXPECT_TRUE(shown("Canvas/LosePopUp/Card/OfferButton"));
  EXPECT_EQ(textOf("Canvas/LosePopUp/Card/Title"), "Watch an ad to gain 80 \nadditional coins?");
  click("Canvas/LosePopUp/Card/DeclineButton");
  frames(1);
  EXPECT_TRUE(shown("Canvas/LoseScreen"));
}

TEST_F(EndOfGameTest, WithoutAVideoTheLoseScreenComesAtOnceWithTheWonCoins) {
  finishGame();
  EXPECT_FALSE(ui->isPopUpOpen("losePopUp"));
  EXPECT_TRUE(shown("Canvas/LoseScreen"));
  EXPECT_EQ(textOf("Canvas/LoseScreen/CoinsCard/Count"), "80");
  EXPECT_EQ(coins(), 80);
}

// 40 merged tiles and a multiplier of 3: 0 to 80 in 1.2 s, the offer of 160 more, the video,
// 80 to 240 in 1.6 s, and the lose screen with 240; the level gained pays 250 once.
TEST_F(EndOfGameTest, AWatchedVideoMultipliesTheWonCoinsOnce) {
  offerOnly(3);
  loadVideo();
  finishGame(1);
  ASSERT_TRUE(ui->isPopUpOpen("losePopUp"));
  EXPECT_FALSE(shown("Canvas/LoseScreen"));
  EXPECT_EQ(textOf("Canvas/LosePopUp/Card/Multiplier"), "3x");
  EXPECT_EQ(textOf("Canvas/LosePopUp/Card/Title"), "Coins earned");
  EXPECT_EQ(textOf("Canvas/LosePopUp/Card/Coins/Count"), "0");
  const int counted = framesUntil("Canvas/LosePopUp/Card/Coins/Count", "80", 2 * kLoseCountFrames);
  EXPECT_NEAR(counted, kLoseCountFrames, 1);
  EXPECT_EQ(textOf("Canvas/LosePopUp/Card/Title"), "Watch an ad to gain 160 \nadditional coins?");
  EXPECT_EQ(coins(), 80 + 250) << "the won coins and the level-up bonus";

  watch();  // the video shows: the reward and ON_COINS_DOUBLED
  EXPECT_TRUE(shown("AdClip/Screen"));
  EXPECT_EQ(coins(), 240 + 250) << "paid as the video shows";
  frames(1);  // the screens act on the report, under the clip
  EXPECT_FALSE(ui->isPopUpOpen("losePopUp"));
  ASSERT_TRUE(ui->isPopUpOpen("coinsPopUp"));
  EXPECT_EQ(framesUntil("Canvas/CoinsPopUp/Card/Coins/Count", "240", 2 * kCoinsCountFrames), kCoinsCountFrames - 1);
  ASSERT_TRUE(network.endPause(Pause::Clip, kWait));
  settleAds();
  EXPECT_FALSE(shown("AdClip/Screen"));
  EXPECT_EQ(coins(), 240 + 250) << "the video's end pays nothing more";

  click("Canvas/CoinsPopUp/Card/OkButton");
  frames(1);
  EXPECT_FALSE(ui->isPopUpOpen("coinsPopUp"));
  EXPECT_TRUE(shown("Canvas/LoseScreen"));
  EXPECT_EQ(textOf("Canvas/LoseScreen/CoinsCard/Count"), "240");
  EXPECT_TRUE(ui->isPopUpOpen("levelPopUp"));
  EXPECT_EQ(textOf("Canvas/LevelPopUp/Card/WonCoins"), "250");
  frames(30);
  EXPECT_EQ(coins(), 240 + 250) << "paid once";
}

TEST_F(EndOfGameTest, DecliningGoesToTheLoseScreenWithTheWonCoins) {
  offerOnly(3);
  loadVideo();
  finishGame();
  frames(10);  // declined before the count-up ends
  click("Canvas/LosePopUp/Card/DeclineButton");
  frames(kLoseCountFrames);
  EXPECT_FALSE(ui->isPopUpOpen("losePopUp"));
  EXPECT_FALSE(ui->isPopUpOpen("coinsPopUp"));
  EXPECT_TRUE(shown("Canvas/LoseScreen"));
  EXPECT_EQ(textOf("Canvas/LoseScreen/CoinsCard/Count"), "80");
  EXPECT_EQ(coins(), 80);
}

// A video that fails to show pays nothing and leaves the offer and the decline; the decline
// still leads on.
TEST_F(EndOfGameTest, AVideoThatFailsToShowLeavesTheOfferAndTheDecline) {
  offerOnly(2);
  loadVideo();
  finishGame();
  frames(kLoseCountFrames + 1);
  network.failNextShow();
  click("Canvas/LosePopUp/Card/OfferButton");
  settleAds();
  frames(2);
  EXPECT_FALSE(network.playing());
  EXPECT_FALSE(shown("AdClip/Screen"));
  EXPECT_TRUE(ui->isPopUpOpen("losePopUp"));
  EXPECT_FALSE(ui->isPopUpOpen("coinsPopUp"));
  EXPECT_TRUE(shown("Canvas/LosePopUp/Card/OfferButton"));
  EXPECT_EQ(coins(), 80);
  click("Canvas/LosePopUp/Card/DeclineButton");
  frames(1);
  EXPECT_TRUE(shown("Canvas/LoseScreen"));
  EXPECT_EQ(textOf("Canvas/LoseScreen/CoinsCard/Count"), "80");
}

// A video that was shown has paid, also when the player closes it early (by its close
// control, by the back key): the coins popup waits under it and leads to the lose screen.
TEST_F(EndOfGameTest, AVideoClosedEarlyHasMultipliedTheCoinsOnce) {
  enum class Close { Control, BackKey };
  for (const Close close : {Close::Control, Close::BackKey}) {
    SCOPED_TRACE(close == Close::Control ? "close control" : "back key");
    SetUp();
    offerOnly(2);
    if (!network.isLoaded()) loadVideo();
    const int before = coins();
    finishGame();
    frames(kLoseCountFrames + 1);
    watch();
    if (close == Close::Control) {
      click("AdClip/Screen/Close");
    } else {
      engine_->pressBackKey();
      frames(1);
    }
    settleAds();
    frames(2);
    EXPECT_FALSE(network.playing());
    EXPECT_FALSE(shown("AdClip/Screen"));
    EXPECT_FALSE(ui->isPopUpOpen("losePopUp"));
    ASSERT_TRUE(ui->isPopUpOpen("coinsPopUp")) << "the back key closed only the clip";
    EXPECT_EQ(coins(), before + 160);
    click("Canvas/CoinsPopUp/Card/OkButton");
    frames(1);
    EXPECT_TRUE(shown("Canvas/LoseScreen"));
    EXPECT_EQ(textOf("Canvas/LoseScreen/CoinsCard/Count"), "160");
    EXPECT_EQ(coins(), before + 160);
    if (network.pausing() == Pause::Load) loadVideo();  // the next case starts with a video
  }
}

TEST_F(EndOfGameTest, TheBackKeyOnTheLosePopupDeclinesAndOnTheCoinsPopupGoesOn) {
  offerOnly(3);
  loadVideo();
  finishGame();
  engine_->pressBackKey();
  frames(1);
  EXPECT_FALSE(ui->isPopUpOpen("losePopUp"));
  EXPECT_TRUE(shown("Canvas/LoseScreen"));
  EXPECT_EQ(textOf("Canvas/LoseScreen/CoinsCard/Count"), "80");

  SetUp();
  offerOnly(3);
  if (!network.isLoaded()) loadVideo();
  finishGame();
  frames(kLoseCountFrames + 1);
  watch();
  ASSERT_TRUE(network.endPause(Pause::Clip, kWait));
  settleAds();
  frames(1);
  ASSERT_TRUE(ui->isPopUpOpen("coinsPopUp"));
  engine_->pressBackKey();
  frames(1);
  EXPECT_FALSE(ui->isPopUpOpen("coinsPopUp"));
  EXPECT_TRUE(shown("Canvas/LoseScreen"));
  EXPECT_EQ(textOf("Canvas/LoseScreen/CoinsCard/Count"), "240");
}

// The fetch has not come (no app services here): the built-in tables serve the offer.
TEST_F(EndOfGameTest, TheDefaultTablesServeWhileTheConfigurationIsNotReady) {
  ASSERT_FALSE(CtrlFirebase::Instance()->isReady());
  loadVideo();
  finishGame();
  ASSERT_TRUE(ui->isPopUpOpen("losePopUp"));
  const int multiplier = CtrlAdsManager::Instance()->rewardMultiplier;
  EXPECT_TRUE(std::set<int>({2, 3, 4}).count(multiplier)) << multiplier;
  EXPECT_EQ(textOf("Canvas/LosePopUp/Card/Multiplier"), std::to_string(multiplier) + "x");
  frames(kLoseCountFrames + 1);
  EXPECT_EQ(textOf("Canvas/LosePopUp/Card/Title"),
            "Watch an ad to gain " + std::to_string(80 * (multiplier - 1)) + " \nadditional coins?");
}

TEST_F(EndOfGameTest, AFailureOnTheWayIsLoggedAndTheLoseScreenShown) {
  activeConfig().level1Multipliers.clear();
  loadVideo();
  finishGame();
  EXPECT_TRUE(log.contains("WeightedRandomizer: the weight table is empty"));
  EXPECT_FALSE(ui->isPopUpOpen("losePopUp"));
  EXPECT_TRUE(shown("Canvas/LoseScreen"));
  EXPECT_EQ(textOf("Canvas/LoseScreen/CoinsCard/Count"), "80");
  EXPECT_EQ(coins(), 80);
}

// The shop's watch button is there while a video is loaded; its video pays the coins pack once.
TEST_F(EndOfGameTest, TheWatchButtonFollowsTheLoadedVideoAndPaysTheCoinsPackOnce) {
  ui->showShopPopUp();
  frames(3);
  EXPECT_FALSE(shown("Canvas/ShopPopUp/Card/Items/WatchAdButton"));
  loadVideo();
  frames(2);
  ASSERT_TRUE(shown("Canvas/ShopPopUp/Card/Items/WatchAdButton"));
  EXPECT_TRUE(log.contains("Video loaded - CtrlUIManager"));
  click("Canvas/ShopPopUp/Card/Items/WatchAdButton");
  settleAds();
  ASSERT_TRUE(network.endPause(Pause::Clip, kWait));
  settleAds();
  frames(3);
  EXPECT_EQ(coins(), CtrlAdsManager::COINS_PACK_AMOUNT);
  EXPECT_TRUE(log.contains("Video Finished - CtrlUIManager - Reward: 1 reward"));
  EXPECT_FALSE(shown("Canvas/ShopPopUp/Card/Items/WatchAdButton")) << "the next video is still loading";
  frames(30);
  EXPECT_EQ(coins(), CtrlAdsManager::COINS_PACK_AMOUNT);
}

}  // namespace
