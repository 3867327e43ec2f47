/*
 * Simulates a rewarded video network on one thread that takes tasks from a queue in order.
 * Loading, playing and expiring are such tasks, and each reports to the listener from that thread
 * with the mutex released. Delays go through pause, which sleeps, calls an injected wait or holds
 * until told to end. After a clip closes or expires the next load follows within the same task.
 * The test controls set flags that the tasks read, and settle and endPause follow the thread's
 * progress through a second condition.
 */
#include "platform/LocalRewardedVideos.h"

#include <algorithm>
#include <future>
#include <utility>

namespace platform {

namespace {

// What the local network pays for a watched clip.
constexpr double kRewardAmount = 1.0;
constexpr const char* kRewardName = "reward";

}  // namespace

LocalRewardedVideos::LocalRewardedVideos() : LocalRewardedVideos(Timing{}, Wait{}) {}

LocalRewardedVideos::LocalRewardedVideos(Timing timing, Wait wait) : LocalRewardedVideos(timing, std::move(wait), false) {}

// Held pauses have no time limit: they last until endPause, an early close of the clip or
// destruction.
LocalRewardedVideos::LocalRewardedVideos(Timing timing, Held) : LocalRewardedVideos(timing, Wait{}, true) {}

LocalRewardedVideos::LocalRewardedVideos(Timing timing, Wait wait, bool held)
    : timing_(timing), wait_(std::move(wait)), held_(held), thread_([this] { run(); }) {}

// Tasks still queued are dropped. A sleeping or held pause ends at once, but an injected wait has
// to return before the join can.
LocalRewardedVideos::~LocalRewardedVideos() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void LocalRewardedVideos::initialize(const Options& options) {
  {
    std::lock_guard lock(mutex_);
    personalisedAds_ = options.personalisedAds;
  }
  post([this] { load(); });
}

void LocalRewardedVideos::setListener(std::shared_ptr<RewardedVideoListener> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

bool LocalRewardedVideos::isLoaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}

void LocalRewardedVideos::show() {
  post([this] { play(); });
}

std::optional<RewardedVideos::Playback> LocalRewardedVideos::playing() const {
  std::lock_guard lock(mutex_);
  if (!playing_) return std::nullopt;
  // A held clip has no running clock, so its full length is reported as left.
  if (held_) return Playback{timing_.clipLength, timing_.clipLength};
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(clipEnds_ - std::chrono::steady_clock::now());
  // For a clip of 5000 ms, 3000 are left after 2000. The clamp gives 0 when the end has passed but
  // the thread has not yet cleared the playing state.
  return Playback{timing_.clipLength, std::clamp(left, std::chrono::milliseconds(0), timing_.clipLength)};
}

void LocalRewardedVideos::closeEarly() {
  {
    std::lock_guard lock(mutex_);
    if (!playing_) return;
    closedEarly_ = true;
  }
  wake_.notify_all();
}

void LocalRewardedVideos::setNoFill(bool noFill) {
  {
    std::lock_guard lock(mutex_);
    if (noFill_ == noFill) return;
    noFill_ = noFill;
  }
  // A failed load is not retried by itself, so lifting the no-fill state asks for a new one.
  if (!noFill) post([this] { load(); });
}

void LocalRewardedVideos::setShowFails(bool showFails) {
  std::lock_guard lock(mutex_);
  showFails_ = showFails;
}

void LocalRewardedVideos::failNextShow() {
  std::lock_guard lock(mutex_);
  failNextShow_ = true;
}

void LocalRewardedVideos::setClosesEarly(bool closesEarly) {
  std::lock_guard lock(mutex_);
  closesEarly_ = closesEarly;
}

void LocalRewardedVideos::expire() {
  post([this] { expireLoaded(); });
}

bool LocalRewardedVideos::personalisedAds() const {
  std::lock_guard lock(mutex_);
  return personalisedAds_;
}

// Must not be called from a listener: the service's thread would wait for a task that only it can
// run. It also blocks for as long as a held pause lasts.
void LocalRewardedVideos::drain() {
  std::promise<void> done;
  post([&done] { done.set_value(); });
  done.get_future().wait();
}

// True once the thread stands in a pause that is still open, or has neither a queued nor a running
// task; false when the time ran out.
bool LocalRewardedVideos::settle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // A pause that has been told to end does not count: its thread is on its way out of it.
  return quiet_.wait_for(lock, timeout, [this] { return (pausing_ && !pauseOver(*pausing_)) || (tasks_.empty() && !busy_); });
}

std::optional<LocalRewardedVideos::Pause> LocalRewardedVideos::pausing() const {
  std::lock_guard lock(mutex_);
  return pausing_;
}

bool LocalRewardedVideos::endPause(Pause pause, std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    // Waits for the pause to begin, so a test may call this before the thread has got there.
    if (!quiet_.wait_for(lock, timeout, [&] { return pausing_ == pause; })) return false;
    pauseEnded_ = true;
  }
  wake_.notify_all();
  return true;
}

void LocalRewardedVideos::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

void LocalRewardedVideos::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (stopping_) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    busy_ = true;
    // Tasks take the mutex themselves and call listeners, which may post further tasks.
    lock.unlock();
    task();
    lock.lock();
    busy_ = false;
    quiet_.notify_all();
  }
}

void LocalRewardedVideos::pause(Pause kind, std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  pausing_ = kind;
  // An end given to an earlier pause must not cut this one short. The early-close flag is left
  // alone, because play sets it just before pausing.
  pauseEnded_ = false;
  quiet_.notify_all();
  const auto over = [&] { return pauseOver(kind); };
  if (wait_) {
    // The injected wait runs without the mutex and always for as long as it likes: the end
    // conditions are not consulted.
    lock.unlock();
    wait_(duration);
    lock.lock();
  } else if (held_) {
    wake_.wait(lock, over);
  } else {
    wake_.wait_for(lock, duration, over);
  }
  pausing_.reset();
}

// Called with the mutex held. An early close ends a clip but not a load.
bool LocalRewardedVideos::pauseOver(Pause kind) const {
  return stopping_ || pauseEnded_ || (kind == Pause::Clip && closedEarly_);
}

void LocalRewardedVideos::load() {
  // A clip already waiting makes this a no-op, without a call to the listener.
  if (isLoaded()) return;
  pause(Pause::Load, timing_.loadDelay);
  bool filled = false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    // Read after the delay, so a change made while loading still counts.
    filled = !noFill_;
    loaded_ = filled;
  }
  auto listening = listener();
  if (!listening) return;
  if (filled) {
    listening->OnRewardedVideoLoaded(false);
  } else {
    listening->OnRewardedVideoFailedToLoad();
  }
}

void LocalRewardedVideos::play() {
  bool playing = false;
  {
    std::lock_guard lock(mutex_);
    playing = loaded_ && !showFails_ && !failNextShow_;
    // The one-time failure is used up only when a clip was loaded; a show with nothing loaded
    // fails anyway and leaves it set. A forced failure also keeps the loaded clip for the next
    // show.
    if (loaded_) failNextShow_ = false;
    if (playing) {
      loaded_ = false;
      playing_ = true;
      // With the setting on, the pause finds its end condition met from the start, unless an
      // injected wait decides its length.
      closedEarly_ = closesEarly_;
      clipEnds_ = std::chrono::steady_clock::now() + timing_.clipLength;
    }
  }
  auto listening = listener();
  if (!playing) {
    if (listening) listening->OnRewardedVideoShowFailed();
    return;
  }
  if (listening) listening->OnRewardedVideoShown();
  pause(Pause::Clip, timing_.clipLength);
  bool early = false;
  {
    std::lock_guard lock(mutex_);
    playing_ = false;
    early = closedEarly_;
    closedEarly_ = false;
    // When the service is going away, neither a reward nor a close is reported.
    if (stopping_) return;
  }
  if (listening) {
    // The reward comes before the close, and a clip closed early brings only the close, with
    // false.
    if (!early) listening->OnRewardedVideoFinished(kRewardAmount, kRewardName);
    listening->OnRewardedVideoClosed(!early);
  }
  load();
}

void LocalRewardedVideos::expireLoaded() {
  {
    std::lock_guard lock(mutex_);
    // With nothing loaded there is nothing to expire, and no new load starts.
    if (!loaded_) return;
    loaded_ = false;
  }
  if (auto listening = listener()) listening->OnRewardedVideoExpired();
  load();
}

// Hands out a shared pointer, so the listener stays alive during a call even if setListener
// replaces it meanwhile.
std::shared_ptr<RewardedVideoListener> LocalRewardedVideos::listener() const {
  std::lock_guard lock(mutex_);
  return listener_;
}

}  // namespace platform
