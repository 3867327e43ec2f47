#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/ServiceBinding.h"

namespace platform {

// What an ad-mediation service reports about rewarded videos. The service calls these on its
// own thread, never on the main thread.
class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void OnRewardedVideoLoaded(bool isPrecache) = 0;
  virtual void OnRewardedVideoFailedToLoad() = 0;
  virtual void OnRewardedVideoShowFailed() = 0;
  virtual void OnRewardedVideoShown() = 0;
  // The video was watched to the end; `amount` and `name` are the service's reward.
  virtual void OnRewardedVideoFinished(double amount, const std::string& name) = 0;
  virtual void OnRewardedVideoClosed(bool finished) = 0;
  virtual void OnRewardedVideoExpired() = 0;
  virtual void OnRewardedVideoClicked() = 0;
};

// The ad-mediation service, for rewarded videos only. Operations may be called from any
// thread. After initialize the service keeps one rewarded video loaded in the background.
class RewardedVideos {
 public:
  struct Options {
    std::string appKey;
    // False when the player refused personalised ads: the service is told to serve
    // non-personalised ones.
    bool personalisedAds = false;
  };

  virtual ~RewardedVideos() = default;

  // Starts (or restarts with new options) loading rewarded videos.
  virtual void initialize(const Options& options) = 0;
  // The one listener; a later call replaces an earlier one, null removes it. The service
  // keeps the listener alive while it may still call it.
  virtual void setListener(std::shared_ptr<RewardedVideoListener> listener) = 0;
  // Whether a rewarded video can be shown at once.
  virtual bool isLoaded() const = 0;
  // Starts the loaded video; the listener's operations follow. Without one: ShowFailed.
  virtual void show() = 0;

  // A video being played, for a screen that shows it: its length and the time it still runs.
  struct Playback {
    std::chrono::milliseconds length{0};
    std::chrono::milliseconds left{0};
  };
  // The video playing now, if any.
  virtual std::optional<Playback> playing() const = 0;
  // The player closes the playing video before its end: Closed(false) follows, no Finished.
  // Nothing happens when no video plays.
  virtual void closeEarly() = 0;

  // The bound service (the app binds its own; tests bind theirs), or null.
  using Binding = ServiceBinding<RewardedVideos>;
  static RewardedVideos* current() { return Binding::bound(); }
};

}  // namespace platform
