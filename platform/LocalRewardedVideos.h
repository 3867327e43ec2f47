#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/RewardedVideos.h"

namespace platform {

// A local ad network for rewarded videos, on a thread of its own. After initialize a video
// becomes loaded once the load delay has passed; show plays a clip of the clip length and
// reports Shown, then either Finished and Closed(true), or Closed(false) when the clip is
// closed early (closeEarly, or the scripted setClosesEarly); a new video is then loaded. Every
// listener call happens on the ad thread. A network that stops during a clip reports nothing
// more for it.
//
// Tests and scripts can make it have no fill (a load fails), fail to show, close the next
// clips early, or expire the loaded video. The waits are injectable: a test passes one that
// returns at once, so the order of callbacks is fixed and nothing depends on time; a script
// holds every pause (Held) until it ends it with endPause, so the network moves only when told.
class LocalRewardedVideos final : public RewardedVideos {
 public:
  struct Timing {
    std::chrono::milliseconds loadDelay{800};
    std::chrono::milliseconds clipLength{3000};
  };
  // Waits the given time on the ad thread.
  using Wait = std::function<void(std::chrono::milliseconds)>;
  // What the ad thread waits for: a video to load, or the playing clip to end.
  enum class Pause { Load, Clip };
  struct Held {};

  // The default timing, sleeping for real.
  LocalRewardedVideos();
  // Without a wait the thread sleeps for real (and wakes early when the network stops).
  LocalRewardedVideos(Timing timing, Wait wait);
  // Every pause lasts until endPause (or a close of the clip).
  LocalRewardedVideos(Timing timing, Held);
  ~LocalRewardedVideos() override;
  LocalRewardedVideos(const LocalRewardedVideos&) = delete;
  LocalRewardedVideos& operator=(const LocalRewardedVideos&) = delete;

  void initialize(const Options& options) override;
  void setListener(std::shared_ptr<RewardedVideoListener> listener) override;
  bool isLoaded() const override;
  void show() override;
  std::optional<Playback> playing() const override;
  void closeEarly() override;

  // With no fill loads fail; when the fill comes back a video is loaded again.
  void setNoFill(bool noFill);
  void setShowFails(bool showFails);
  // Only the next show fails; the video stays loaded.
  void failNextShow();
  void setClosesEarly(bool closesEarly);
  // The loaded video (if any) expires: Expired is reported and another one is loaded.
  void expire();

  // Whether the last initialize asked for personalised ads.
  bool personalisedAds() const;
  // Blocks until the ad thread has done everything asked of it before the call.
  void drain();
  // Blocks until the ad thread has nothing to do or waits in a pause; false after `timeout`.
  bool settle(std::chrono::milliseconds timeout);
  // The pause the ad thread waits in, if any.
  std::optional<Pause> pausing() const;
  // Ends the pause of that kind once the thread is in it (within `timeout`); false if it is not.
  bool endPause(Pause pause, std::chrono::milliseconds timeout);

 private:
  LocalRewardedVideos(Timing timing, Wait wait, bool held);
  void post(std::function<void()> task);
  void run();
  void pause(Pause pause, std::chrono::milliseconds duration);
  // Under the lock: the pause of that kind has been told to end.
  bool pauseOver(Pause kind) const;
  void load();
  void play();
  void expireLoaded();
  std::shared_ptr<RewardedVideoListener> listener() const;

  const Timing timing_;
  const Wait wait_;
  const bool held_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable quiet_;  // the thread went idle or into a pause
  std::deque<std::function<void()>> tasks_;
  std::shared_ptr<RewardedVideoListener> listener_;
  bool stopping_ = false;
  bool busy_ = false;
  std::optional<Pause> pausing_;
  bool pauseEnded_ = false;
  bool loaded_ = false;
  bool noFill_ = false;
  bool showFails_ = false;
  bool failNextShow_ = false;
  bool closesEarly_ = false;
  bool personalisedAds_ = false;
  bool playing_ = false;
  bool closedEarly_ = false;
  std::chrono::steady_clock::time_point clipEnds_;
  std::thread thread_;  // last: starts after every other member exists
};

}  // namespace platform
