#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "platform/BuildSettings.h"
#include "platform/LocalAppServices.h"
#include "platform/LocalCurrencyStorage.h"
#include "platform/LocalRewardedVideos.h"
#include "services/CtrlAdsManager.h"
#include "services/CtrlFirebase.h"
#include "services/CtrlStore.h"
#include "services/RipenedStore.h"

namespace {

using Quillmoor::Common::Event::EventListener;
using Quillmoor::Common::Event::EventManager;
using Quillmoor::Common::Event::HandlerTable;
using Quillmoor::Ripened::CtrlAdsManager;
using Quillmoor::Ripened::CtrlFirebase;
using Quillmoor::Ripened::CtrlStore;
using Quillmoor::Ripened::Events;
using Quillmoor::Ripened::RipenedStore;

// Counts the two reward events, and the threads they arrive on.
class RewardListener : public EventListener {
 public:
  void onCoinsDoubled() { note(coinsDoubled); }
  void onRewardedVideoShown() { note(videosShown); }
  const HandlerTable& handlers() const override {
    static const HandlerTable table = HandlerTable::For<RewardListener>()
                                          .on("onCoinsDoubled", &RewardListener::onCoinsDoubled)
                                          .on("onRewardedVideoShown", &RewardListener::onRewardedVideoShown);
    return table;
  }
  int coinsDoubled = 0;
  int videosShown = 0;
  bool offMainThread = false;

 private:
  // Compares the calling thread with the one that built the listener. The flag is never reset, so
  // a single event on a wrong thread is still visible at the end.
  void note(int& count) {
    ++count;
    if (std::this_thread::get_id() != mainThread) offMainThread = true;
  }
  // Taken at construction, so the listener has to be built on the thread that runs the engine's
  // frames.
  std::thread::id mainThread = std::this_thread::get_id();
};

class CtrlAdsManagerTest : public ::testing::Test {
 protected:
  CtrlAdsManagerTest() {
    EventManager::StartListening(Events::ON_COINS_DOUBLED, &rewards);
    EventManager::StartListening(Events::ON_REWARDED_VIDEO_SHOWN, &rewards);
  }

  // "Managers" with the wallet and the ads controller after their first frame, and a loaded video.
  CtrlAdsManager& loadManagers() {
    // Kept in the fixture so that a test can destroy the object while callbacks are still coming.
    managers = &engine.world().CreateObject("Managers");
    managers->AddComponent<CtrlStore>();
    CtrlAdsManager& ads = managers->AddComponent<CtrlAdsManager>();
    engine.step(1.0f / 60);
    CtrlAdsManager::InitAppodeal(true);
    settle();
    return ads;
  }

  // Lets the ad thread finish its work and the main thread take the handed-over callbacks.
  void settle() {
    // Draining comes first: callbacks must have been handed over before the step that takes them.
    // The other way round they would wait for a later frame, and the checks would read old values.
    network.drain();
    engine.step(1.0f / 60);
  }

  int coins() { return CtrlStore::getAvailableRipenedCoins(); }

  std::unique_ptr<engine::PreferenceStore> prefs = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefsScope{*prefs};
  std::unique_ptr<platform::LocalCurrencyStorage> storage = platform::LocalCurrencyStorage::inMemory();
  platform::CurrencyStorage::Scope bound{*storage};
  platform::LocalAppServices services{""};
  platform::AppServices::Binding::Scope servicesScope{services};
  platform::LocalRewardedVideos network{platform::LocalRewardedVideos::Timing{}, [](std::chrono::milliseconds) {}};
  platform::RewardedVideos::Binding::Scope networkScope{network};
  engine::Debug::Capture log;
  engine::Engine engine;
  RewardListener rewards;
  engine::GameObject* managers = nullptr;
};

TEST_F(CtrlAdsManagerTest, ConsentDecidesWhatTheNetworkIsToldAndTheKeyIsNeverLogged) {
  CtrlAdsManager& ads = loadManagers();
  EXPECT_TRUE(log.contains("InitAppodeal - consent:True"));
  EXPECT_TRUE(network.personalisedAds());
  EXPECT_TRUE(ads.isInitialized());
  EXPECT_TRUE(log.contains("Video loaded - CtrlAdsManager"));
  // A second start with the other answer has to reach the network again, not be ignored because
  // the controller is already initialised.
  CtrlAdsManager::InitAppodeal(false);
  settle();
  EXPECT_TRUE(log.contains("InitAppodeal - consent:False"));
  EXPECT_FALSE(network.personalisedAds());
  EXPECT_FALSE(log.contains(platform::BuildSettings::adAppKey()));
}

// Without the game controller's start-up (which skips a stored -1), the ads controller's first
// frame alone starts the network; the stored answer only decides about personalised ads.
TEST_F(CtrlAdsManagerTest, TheFirstFrameStartsTheNetworkWhateverConsentIsStored) {
  const struct {
    std::optional<int> stored;
    bool personalised;
  } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
    if (c.stored) engine::PlayerPrefs::SetInt("adsConsent", *c.stored);
    platform::LocalRewardedVideos fresh{platform::LocalRewardedVideos::Timing{}, [](std::chrono::milliseconds) {}};
    platform::RewardedVideos::Binding::Scope freshScope{fresh};
    engine::Engine scene;
    scene.world().CreateObject("Managers").AddComponent<CtrlAdsManager>();
    scene.step(1.0f / 60);
    fresh.drain();
    scene.step(1.0f / 60);
    EXPECT_TRUE(fresh.isLoaded());
    EXPECT_EQ(fresh.personalisedAds(), c.personalised);
    EXPECT_FALSE(log.contains(platform::BuildSettings::adAppKey()));
  }
  EXPECT_TRUE(log.contains("Video loaded - CtrlAdsManager"));
}

// The expected effect of one reward name: the change of the balance and the number of
// ON_COINS_DOUBLED events. Names are compared exactly: "CoinsPack" differs from "coinsPack" in one
// capital and pays nothing, though the video still counts as shown.
struct RewardCase {
  const char* name;
  std::string reward;
  int coinsAdded;
  int coinsDoubled;
};

// Joins the fixture with the parameter, so the plain tests and the parameterised ones share one
// set-up.
class CtrlAdsManagerRewards : public CtrlAdsManagerTest, public ::testing::WithParamInterface<RewardCase> {};

// Shown is what pays: a video watched to the end and one closed early pay alike, once.
TEST_P(CtrlAdsManagerRewards, AShownVideoPaysItsRewardOnceOnTheMainThreadAndEndsTheRequest) {
  const RewardCase& c = GetParam();
  CtrlAdsManager& ads = loadManagers();
  for (const bool closedEarly : {false, true}) {
    SCOPED_TRACE(closedEarly ? "closed early" : "watched to the end");
    ASSERT_TRUE(ads.isInitialized());
    const int before = coins();
    const int doubledBefore = rewards.coinsDoubled;
    const int shownBefore = rewards.videosShown;
    network.setClosesEarly(closedEarly);
    ads.ShowRewardedVideo(c.reward);
    settle();
    EXPECT_TRUE(log.contains("Video closed - CtrlAdsManager"));
    EXPECT_EQ(coins() - before, c.coinsAdded);
    EXPECT_EQ(rewards.coinsDoubled - doubledBefore, c.coinsDoubled);
    EXPECT_EQ(rewards.videosShown - shownBefore, 1);
    EXPECT_FALSE(rewards.offMainThread);
    EXPECT_FALSE(ads.curReward().has_value());
    // The network repeats its callbacks: nothing more is paid or announced.
    ads.OnRewardedVideoShown();
    ads.OnRewardedVideoFinished(1, "reward");
    ads.OnRewardedVideoClosed(!closedEarly);
    EXPECT_EQ(coins() - before, c.coinsAdded);
    EXPECT_EQ(rewards.coinsDoubled - doubledBefore, c.coinsDoubled);
    EXPECT_EQ(rewards.videosShown - shownBefore, 1);
  }
}

// The request is paid when the network reports the video shown, before it finishes.
TEST_F(CtrlAdsManagerTest, TheRewardIsPaidWhenTheVideoIsShownNotWhenItFinishes) {
  CtrlAdsManager& ads = loadManagers();
  network.setListener(nullptr);  // the test plays the network's reports itself
  ads.ShowRewardedVideo("coinsPack");
  network.drain();
  ads.OnRewardedVideoShown();
  EXPECT_EQ(coins(), 250);
  EXPECT_EQ(rewards.videosShown, 1);
  EXPECT_TRUE(log.contains("Video shown - CtrlAdsManager - coinsPack"));
  ads.OnRewardedVideoFinished(1, "reward");
  ads.OnRewardedVideoClosed(true);
  EXPECT_EQ(coins(), 250);
  EXPECT_EQ(rewards.videosShown, 1);
}

// The test name comes from its own field because GoogleTest accepts only letters, digits and
// underscores there, and no empty name.
INSTANTIATE_TEST_SUITE_P(Names, CtrlAdsManagerRewards,
                         ::testing::Values(RewardCase{"coinsPack", "coinsPack", 250, 0},
                                           RewardCase{"doubleCoins", "doubleCoins", 0, 1},
                                           RewardCase{"otherName", "CoinsPack", 0, 0},
                                           RewardCase{"empty", "", 0, 0}),
                         [](const ::testing::TestParamInfo<RewardCase>& param) { return param.param.name; });

TEST_F(CtrlAdsManagerTest, NothingIsPaidWhenTheVideoFailsToShowOrIsNotLoaded) {
  CtrlAdsManager& ads = loadManagers();
  const int before = coins();

  network.setShowFails(true);
  ads.ShowRewardedVideo("coinsPack");
  settle();
  EXPECT_TRUE(log.contains("Video Failed - CtrlAdsManager"));
  EXPECT_FALSE(ads.curReward().has_value());
  ads.OnRewardedVideoShown();  // a stray report after the failure: the request has ended

  network.setShowFails(false);
  network.setNoFill(true);
  network.expire();
  settle();
  EXPECT_TRUE(log.contains("Video Expired - CtrlAdsManager"));
  EXPECT_TRUE(log.contains("Video failed - CtrlAdsManager"));
  EXPECT_FALSE(ads.isInitialized());
  ads.ShowRewardedVideo("doubleCoins");
  settle();
  EXPECT_EQ(ads.curReward(), "doubleCoins") << "the request waits; no video was shown";

  EXPECT_EQ(coins(), before);
  EXPECT_EQ(rewards.videosShown, 0);
  EXPECT_EQ(rewards.coinsDoubled, 0);
}

TEST_F(CtrlAdsManagerTest, TheMultiplierIsDrawnFromTheScoreBandsWeights) {
  CtrlAdsManager& ads = loadManagers();
  CtrlFirebase& config = *CtrlFirebase::Instance();
  services.waitForAnswers();
  const std::set<int> offered{2, 3, 4};
  // The scores lie on both sides of the default thresholds 500 and 1000, with one negative. The
  // draw is random, so only membership in the offered set can be checked.
  for (int score : {0, 499, 500, 999, 1000, -5}) {
    ads.GetRewardMultiplier(score);
    EXPECT_TRUE(offered.count(ads.rewardMultiplier)) << score;
  }
  // With a single entry the draw is certain, and threshold2() is itself the lowest score of the
  // third band.
  config.level3Multipliers = {{4, 1}};
  ads.GetRewardMultiplier(config.threshold2());
  EXPECT_EQ(ads.rewardMultiplier, 4);
  // A table without entries leaves nothing to draw from, which is reported by an exception.
  config.level1Multipliers.clear();
  EXPECT_THROW(ads.GetRewardMultiplier(0), std::invalid_argument);
  EXPECT_EQ(ads.rewardMultiplier, 4) << "a failed draw leaves the last multiplier";
}

// Callbacks repeat on several ad threads while the main thread runs frames and the scene
// goes: the reward is paid at most once, and nothing reaches the gone controller.
TEST_F(CtrlAdsManagerTest, RepeatedCallbacksRacingASceneTeardownPayAtMostOnce) {
  CtrlAdsManager& ads = loadManagers();
  const int before = coins();
  ads.ShowRewardedVideo("coinsPack");
  network.setListener(nullptr);  // the test plays the network itself
  // Each thread captures its own shared pointer, so the relay outlives the controller it was made
  // by and can still be called after the scene has gone.
  const std::shared_ptr<platform::RewardedVideoListener> relay = ads.makeListener();

  std::vector<std::thread> adThreads;
  for (int t = 0; t < 4; ++t) {
    adThreads.emplace_back([relay] {
      for (int i = 0; i < 200; ++i) {
        relay->OnRewardedVideoShown();
        relay->OnRewardedVideoFinished(1, "reward");
        relay->OnRewardedVideoClosed(true);
      }
    });
  }
  for (int frame = 0; frame < 20; ++frame) {
    // Frames 0 to 4 run with the controller alive. The later ones take callbacks that were meant
    // for a controller already marked for destruction.
    if (frame == 5) engine.world().Destroy(*managers);
    engine.step(1.0f / 60);
  }
  // Joining comes before the last step, so that this step also meets the callbacks handed over
  // last.
  for (auto& thread : adThreads) thread.join();
  engine.step(1.0f / 60);

  // Both results are right: 250 if a finished video was taken before the teardown, 0 if not. The
  // 800 rounds of callbacks must never make it 500.
  EXPECT_TRUE(coins() - before == 0 || coins() - before == 250) << coins() - before;
  EXPECT_LE(rewards.videosShown, 1);
  EXPECT_FALSE(rewards.offMainThread);
}

}  // namespace
