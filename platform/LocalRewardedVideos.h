#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/RewardedVideos.h"

namespace platform {

// A local ad network for rewarded videos, on a thread of its own. After initialize a video
// becomes loaded once the load delay has passed; show plays a clip of the clip length and
// reports Shown, then either Finished and Closed(true), or Closed(false) when the clip is
// closed early; a new video is then loaded. Every listener call happens on the ad thread.
//
// Tests and scripts can make it have no fill (a load fails), fail to show, close the next
// clips early, or expire the loaded video. The waits are injectable: a test passes one that
// returns at once, so the order of callbacks is fixed and nothing depends on time.
class LocalRewardedVideos final : public RewardedVideos {
 public:
  struct Timing {
    std::chrono::milliseconds loadDelay{800};
    std::chrono::milliseconds clipLength{3000};
  };
  // Waits the given time on the ad thread.
  using Wait = std::function<void(std::chrono::milliseconds)>;

  // The default timing, sleeping for real.
  LocalRewardedVideos();
  // Without a wait the thread sleeps for real (and wakes early when the network stops).
  LocalRewardedVideos(Timing timing, Wait wait);
  ~LocalRewardedVideos() override;
  LocalRewardedVideos(const LocalRewardedVideos&) = delete;
  LocalRewardedVideos& operator=(const LocalRewardedVideos&) = delete;

  void initialize(const Options& options) override;
  void setListener(std::shared_ptr<RewardedVideoListener> listener) override;
  bool isLoaded() const override;
  void show() override;

  void setNoFill(bool noFill);
  void setShowFails(bool showFails);
  void setClosesEarly(bool closesEarly);
  // The loaded video (if any) expires: Expired is reported and another one is loaded.
  void expire();

  // Whether the last initialize asked for personalised ads.
  bool personalisedAds() const;
  // Blocks until the ad thread has done everything asked of it before the call.
  void drain();

 private:
  void post(std::function<void()> task);
  void run();
  void pause(std::chrono::milliseconds duration);
  void load();
  void play();
  void expireLoaded();
  std::shared_ptr<RewardedVideoListener> listener() const;

  const Timing timing_;
  const Wait wait_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::shared_ptr<RewardedVideoListener> listener_;
  bool stopping_ = false;
  bool loaded_ = false;
  bool noFill_ = false;
  bool showFails_ = false;
  bool closesEarly_ = false;
  bool personalisedAds_ = false;
  std::thread thread_;  // last: starts after every other member exists
};

}  // namespace platform
