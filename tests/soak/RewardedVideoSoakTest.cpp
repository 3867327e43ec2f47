#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/LocalCurrencyStorage.h"
#include "platform/LocalRewardedVideos.h"
#include "services/CtrlAdsManager.h"
#include "services/CtrlStore.h"

namespace {

using Quillmoor::Ripened::CtrlAdsManager;
using Quillmoor::Ripened::CtrlStore;

constexpr int kVideos = 1000;
constexpr int kCalmVideos = 20;
constexpr float kStep = 1.0f / 60;
constexpr std::chrono::milliseconds kLoadDelay{1};
constexpr std::chrono::milliseconds kClipLength{2};
constexpr const char* kScene = "rewards";

// What a scene needs for rewarded videos: "Managers" with the wallet and the ads controller.
void buildScene(engine::World& world) {
  engine::GameObject& managers = world.CreateObject("Managers");
  managers.AddComponent<CtrlStore>();
  managers.AddComponent<CtrlAdsManager>();
}

// The local ad network on its own thread, its waits a few random microseconds long, so that its
// callbacks land anywhere between the frames. It counts the videos it shows (each clip's wait
// follows its Shown report).
class RacingNetwork {
 public:
  platform::LocalRewardedVideos network{{kLoadDelay, kClipLength}, [this](std::chrono::milliseconds wait) {
                                          if (wait == kClipLength) videosShown.fetch_add(1);
                                          thread_local std::minstd_rand random(11);
                                          std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
                                        }};
  std::atomic<int> videosShown{0};
};

// A scene with the ads controller in an engine that the test replaces now and then (the app
// quits and starts again); the scene is loaded again now and then (the controller goes with
// the old one), and the app paused and resumed.
class RewardedVideoSoakTest : public ::testing::Test {
 protected:
  void startEngine() {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    engine_->scenes().registerScene(kScene, &buildScene);
    loadScene();
  }

  void loadScene() {
    engine_->scenes().LoadScene(kScene);
    frames(1);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) engine_->step(kStep);
  }

  CtrlAdsManager& ads() { return *engine_->world().FindObjectOfType<CtrlAdsManager>(); }

  // A video is loaded and the last request has ended (paid or not).
  bool waitForVideo() {
    for (int frame = 0; frame < 2000; ++frame) {
      if (ads().isInitialized() && !ads().curReward()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      frames(1);
    }
    return false;
  }

  // Every coin comes from a reward, paid on the main thread into a world that is running.
  void watchTheWallet() {
    const std::thread::id mainThread = std::this_thread::get_id();
    platform::CurrencyStorage::current().addBalanceListener([this, mainThread](const platform::VirtualCurrency&, int,
                                                                               int added) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      EXPECT_EQ(added, CtrlAdsManager::COINS_PACK_AMOUNT);
      EXPECT_TRUE(engine_ && engine::World::current() == &engine_->world()) << "paid to a scene that has gone";
    });
  }

  std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs_{*store_};
  std::unique_ptr<platform::LocalCurrencyStorage> coins_ = platform::LocalCurrencyStorage::inMemory();
  platform::CurrencyStorage::Scope wallet_{*coins_};
  RacingNetwork racing_;
  platform::RewardedVideos::Binding::Scope networkScope_{racing_.network};
  engine::Debug::Capture log_;  // the dropped callbacks of gone scenes are logged
  std::unique_ptr<engine::Engine> engine_;
};

// 1,000 coin-pack videos, a quarter of them closed early, whose callbacks race scene loads,
// pauses and quits: a reward is paid as its video shows, at most once and only into a running
// scene; once things are calm every shown video pays once, closed early or watched to the end.
TEST_F(RewardedVideoSoakTest, EveryRewardIsPaidOnceOrNotAtAllAndNeverToAGoneScene) {
  startEngine();
  CtrlAdsManager::InitAppodeal(true);
  watchTheWallet();
  std::minstd_rand random(2026);
  int reloads = 0;
  int quits = 0;
  for (int video = 0; video < kVideos; ++video) {
    ASSERT_TRUE(waitForVideo()) << video;
    racing_.network.setClosesEarly(random() % 4 == 0);
    ads().ShowRewardedVideo(CtrlAdsManager::COINS_PACK);
    const int roll = static_cast<int>(random() % 100);
    if (roll < 10) {
      loadScene();
      ++reloads;
    } else if (roll < 16) {
      engine_->applicationPause(true);
      frames(1);
      engine_->applicationPause(false);
    } else if (roll < 19) {
      engine_->quit();
      startEngine();
      ++quits;
    }
    frames(static_cast<int>(random() % 4));
  }
  racing_.network.drain();
  frames(2);
  const int paid = CtrlStore::getAvailableRipenedCoins() / CtrlAdsManager::COINS_PACK_AMOUNT;
  EXPECT_EQ(CtrlStore::getAvailableRipenedCoins() % CtrlAdsManager::COINS_PACK_AMOUNT, 0);
  EXPECT_LE(paid, racing_.videosShown.load()) << "more rewards than videos shown";
  EXPECT_GT(paid, kVideos / 2) << "most videos end in a running scene";
  EXPECT_GT(reloads, 0);
  EXPECT_GT(quits, 0);

  for (int video = 0; video < kCalmVideos; ++video) {
    ASSERT_TRUE(waitForVideo());
    const int before = CtrlStore::getAvailableRipenedCoins();
    const int shownBefore = racing_.videosShown.load();
    racing_.network.setClosesEarly(video % 2 == 1);
    ads().ShowRewardedVideo(CtrlAdsManager::COINS_PACK);
    racing_.network.drain();
    frames(2);
    ASSERT_EQ(racing_.videosShown.load() - shownBefore, 1) << video;
    EXPECT_EQ(CtrlStore::getAvailableRipenedCoins() - before, CtrlAdsManager::COINS_PACK_AMOUNT) << video;
  }
  engine_.reset();
}

}  // namespace
