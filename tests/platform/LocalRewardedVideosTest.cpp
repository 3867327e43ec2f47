/*
 * Drives LocalRewardedVideos, an ad network simulated on its own thread, and compares the
 * callbacks it makes with an expected sequence. After initialize() a video loads, show() plays it,
 * and when the clip ends the next one loads. Time passes in one of three ways, chosen at
 * construction: through a function called in place of waiting, in a held mode where the test ends
 * each pause, or really. Requests take effect on the ad thread, so tests call drain() or settle()
 * before they look.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/LocalRewardedVideos.h"

namespace {

using platform::LocalRewardedVideos;
using platform::RewardedVideoListener;

// Records every callback by name, with the thread it came on.
class RecordingListener final : public RewardedVideoListener {
 public:
  void OnRewardedVideoLoaded(bool) override { note("loaded"); }
  void OnRewardedVideoFailedToLoad() override { note("failedToLoad"); }
  void OnRewardedVideoShowFailed() override { note("showFailed"); }
  void OnRewardedVideoShown() override { note("shown"); }
  void OnRewardedVideoFinished(double amount, const std::string& name) override {
    // The amount is cut to a whole number, so 1.0 with the name reward becomes `finished 1
    // reward`.
    note("finished " + std::to_string(static_cast<int>(amount)) + " " + name);
  }
  void OnRewardedVideoClosed(bool finished) override { note(finished ? "closed finished" : "closed early"); }
  void OnRewardedVideoExpired() override { note("expired"); }
  void OnRewardedVideoClicked() override { note("clicked"); }

  std::vector<std::string> calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // Also true for an empty list, so it means something only next to a check that calls arrived.
  bool allOffThread(std::thread::id main) {
    std::lock_guard lock(mutex_);
    for (auto id : threads_) {
      if (id == main) return false;
    }
    return true;
  }

 private:
  // Call and thread are added under one lock, so equal positions in the two lists belong together.
  void note(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
    threads_.push_back(std::this_thread::get_id());
  }
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<std::thread::id> threads_;
};

class LocalRewardedVideosTest : public ::testing::Test {
 protected:
  // Set before initialize(), which starts the first load, so that its `loaded` is not missed.
  LocalRewardedVideosTest() { network.setListener(listener); }

  void initialize(bool personalised = true) {
    network.initialize({"key", personalised});
    network.drain();
  }

  std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
  std::vector<std::chrono::milliseconds> waits;  // written on the ad thread, read after drain
  // Declared last and so destroyed first, while the `waits` its function writes to still exists.
  // The function notes each duration and returns at once, so neither the 5 ms load nor the 7 ms
  // clip takes real time.
  LocalRewardedVideos network{{std::chrono::milliseconds(5), std::chrono::milliseconds(7)},
                              [this](std::chrono::milliseconds d) { waits.push_back(d); }};
};

TEST_F(LocalRewardedVideosTest, AVideoIsLoadedAfterTheLoadDelayOnTheAdThread) {
  EXPECT_FALSE(network.isLoaded());
  initialize();
  EXPECT_TRUE(network.isLoaded());
  EXPECT_EQ(listener->calls(), std::vector<std::string>{"loaded"});
  EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(5)});
  EXPECT_TRUE(listener->allOffThread(std::this_thread::get_id()));
}

TEST_F(LocalRewardedVideosTest, AWatchedClipFinishesClosesAndTheNextVideoLoads) {
  initialize();
  network.show();
  network.drain();
  // The second `loaded` needs no call from the test: the end of a clip starts the next load.
  const std::vector<std::string> expected{"loaded", "shown", "finished 1 reward", "closed finished", "loaded"};
  EXPECT_EQ(listener->calls(), expected);
  EXPECT_TRUE(network.isLoaded());
  // Waits are noted in the order load, clip, load, so position 1 holds the clip's 7 ms.
  EXPECT_EQ(waits.at(1), std::chrono::milliseconds(7));
}

TEST_F(LocalRewardedVideosTest, ScriptedFaultsAreReportedAsTheServiceWould) {
  struct Case {
    const char* name;
    std::function<void(LocalRewardedVideos&)> script;
    std::vector<std::string> expected;
  };
  // In noFillAfterShow the video already loaded still plays; the load after it fails, and the
  // second show() then finds nothing. In showFails no new load follows, whereas an expired video
  // or one closed early is replaced.
  const std::vector<Case> cases{
      {"closedEarly", [](LocalRewardedVideos& n) { n.setClosesEarly(true); n.show(); },
       {"loaded", "shown", "closed early", "loaded"}},
      {"showFails", [](LocalRewardedVideos& n) { n.setShowFails(true); n.show(); }, {"loaded", "showFailed"}},
      {"expires", [](LocalRewardedVideos& n) { n.expire(); }, {"loaded", "expired", "loaded"}},
      {"noFillAfterShow", [](LocalRewardedVideos& n) { n.setNoFill(true); n.show(); n.show(); },
       {"loaded", "shown", "finished 1 reward", "closed finished", "failedToLoad", "showFailed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto recording = std::make_shared<RecordingListener>();
    // The wait does nothing, so the scripts run through without delay whatever the default timing
    // is.
    LocalRewardedVideos local{LocalRewardedVideos::Timing{}, [](std::chrono::milliseconds) {}};
    local.setListener(recording);
    local.initialize({"key", true});
    local.drain();
    c.script(local);
    local.drain();
    EXPECT_EQ(recording->calls(), c.expected);
  }
}

TEST_F(LocalRewardedVideosTest, WithoutFillNothingLoadsAndShowingFails) {
  // Comes before initialize(), since the first load would otherwise find a video.
  network.setNoFill(true);
  initialize();
  network.show();
  network.drain();
  EXPECT_FALSE(network.isLoaded());
  EXPECT_EQ(listener->calls(), (std::vector<std::string>{"failedToLoad", "showFailed"}));
}

TEST_F(LocalRewardedVideosTest, ConsentDecidesWhetherAdsArePersonalised) {
  initialize(false);
  EXPECT_FALSE(network.personalisedAds());
  // Initialising again replaces the earlier consent.
  initialize(true);
  EXPECT_TRUE(network.personalisedAds());
}

TEST_F(LocalRewardedVideosTest, ALaterListenerReplacesTheEarlierOne) {
  auto second = std::make_shared<RecordingListener>();
  // The fixture's constructor has already set `listener`; it is replaced before anything has been
  // reported, so it must stay empty.
  network.setListener(second);
  initialize();
  EXPECT_TRUE(listener->calls().empty());
  EXPECT_EQ(second->calls(), std::vector<std::string>{"loaded"});
}

}  // namespace

namespace {

// An upper limit, not a fixed delay: endPause() and settle() answer false when it runs out.
constexpr std::chrono::milliseconds kWait{2000};

// A held network moves only when told: a load and a clip each last until their pause is ended.
class HeldNetworkTest : public ::testing::Test {
 protected:
  HeldNetworkTest() {
    network->setListener(listener);
    // No drain() here: the first load is held, and each test has to end it.
    network->initialize({"key", true});
  }

  // Ends the held load and waits for its outcome, which without fill is a failure, so tests check
  // isLoaded() themselves. A failed ASSERT leaves this helper, not the test that called it.
  void loadOne() {
    ASSERT_TRUE(network->endPause(LocalRewardedVideos::Pause::Load, kWait));
    ASSERT_TRUE(network->settle(kWait));
  }

  // Shows the loaded video and waits until its clip plays.
  void play() {
    network->show();
    ASSERT_TRUE(network->settle(kWait));
    ASSERT_EQ(network->pausing(), LocalRewardedVideos::Pause::Clip);
  }

  std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
  // Held by pointer so that a test can destroy the network midway and still read the listener. The
  // 4000 ms are reported by playing() but do not run down.
  std::unique_ptr<LocalRewardedVideos> network = std::make_unique<LocalRewardedVideos>(
      LocalRewardedVideos::Timing{std::chrono::milliseconds(5), std::chrono::milliseconds(4000)},
      LocalRewardedVideos::Held{});
};

TEST_F(HeldNetworkTest, LoadsAndClipsLastUntilTheScriptEndsThem) {
  ASSERT_TRUE(network->settle(kWait));
  EXPECT_EQ(network->pausing(), LocalRewardedVideos::Pause::Load);
  EXPECT_FALSE(network->isLoaded());
  // The network is pausing in a load, so ending a clip fails after the short wait and leaves the
  // load's pause for loadOne() to end.
  EXPECT_FALSE(network->endPause(LocalRewardedVideos::Pause::Clip, std::chrono::milliseconds(20)));
  loadOne();
  EXPECT_TRUE(network->isLoaded());
  EXPECT_FALSE(network->playing());
  play();
  const auto playing = network->playing();
  ASSERT_TRUE(playing);
  EXPECT_EQ(playing->length, std::chrono::milliseconds(4000));
  EXPECT_EQ(playing->left, std::chrono::milliseconds(4000)) << "held, the clip's time does not pass";
  ASSERT_TRUE(network->endPause(LocalRewardedVideos::Pause::Clip, kWait));
  ASSERT_TRUE(network->settle(kWait));
  EXPECT_FALSE(network->playing());
  EXPECT_EQ(network->pausing(), LocalRewardedVideos::Pause::Load) << "the next video is being loaded";
  // There is one `loaded` because the second load has begun but its pause was not ended.
  EXPECT_EQ(listener->calls(), (std::vector<std::string>{"loaded", "shown", "finished 1 reward", "closed finished"}));
}

TEST_F(HeldNetworkTest, AClipClosedEarlyPaysNothingAndAStoppedNetworkReportsNoEnd) {
  loadOne();
  network->closeEarly();  // nothing plays: nothing happens
  play();
  // Closing ends the clip's pause without endPause(), skips the reward and moves on to the next
  // load.
  network->closeEarly();
  ASSERT_TRUE(network->settle(kWait));
  EXPECT_FALSE(network->playing());
  loadOne();
  play();
  network.reset();  // the app quits during the clip
  // The list stops at `shown`: destroying the network during a clip reports neither a reward nor a
  // close.
  EXPECT_EQ(listener->calls(), (std::vector<std::string>{"loaded", "shown", "closed early", "loaded", "shown"}));
}

TEST_F(HeldNetworkTest, OneShowFailsAndAFillThatComesBackLoadsAgain) {
  loadOne();
  // Applies to one show. The play() further down succeeds with the same video, without another
  // load.
  network->failNextShow();
  network->show();
  ASSERT_TRUE(network->settle(kWait));
  EXPECT_TRUE(network->isLoaded()) << "a failed show keeps its video";
  play();
  // Set while the clip plays, this affects the load that follows, so the clip still finishes and
  // pays.
  network->setNoFill(true);
  ASSERT_TRUE(network->endPause(LocalRewardedVideos::Pause::Clip, kWait));
  loadOne();  // finds no fill
  EXPECT_FALSE(network->isLoaded());
  // The return of fill starts a load by itself, which gives the next loadOne() a pause to end.
  network->setNoFill(false);
  ASSERT_TRUE(network->settle(kWait));
  loadOne();
  EXPECT_TRUE(network->isLoaded());
  EXPECT_EQ(listener->calls(), (std::vector<std::string>{"loaded", "showFailed", "shown", "finished 1 reward",
                                                          "closed finished", "failedToLoad", "loaded"}));
}

}  // namespace

namespace {

// In real time the clip's countdown runs, and closing it wakes the ad thread at once: a clip
// of a minute closed early is over well within the settle's few seconds.
TEST(RealTimeNetworkTest, AClosedClipEndsAtOnceAndItsCountdownRuns) {
  auto listener = std::make_shared<RecordingListener>();
  LocalRewardedVideos network{{std::chrono::milliseconds(1), std::chrono::milliseconds(60000)}, LocalRewardedVideos::Wait{}};
  network.setListener(listener);
  network.initialize({"key", true});
  network.drain();
  network.show();
  // Returns once the clip is playing; its minute is far longer than the two seconds allowed here.
  ASSERT_TRUE(network.settle(kWait));
  const auto playing = network.playing();
  ASSERT_TRUE(playing);
  EXPECT_EQ(playing->length, std::chrono::milliseconds(60000));
  EXPECT_LE(playing->left, playing->length);
  network.closeEarly();
  // Shows that the close took effect within two seconds. The drain() after it lets the next load
  // finish, so the final `loaded` is in the list.
  ASSERT_TRUE(network.settle(kWait));
  network.drain();
  EXPECT_EQ(listener->calls(), (std::vector<std::string>{"loaded", "shown", "closed early", "loaded"}));
}

}  // namespace
