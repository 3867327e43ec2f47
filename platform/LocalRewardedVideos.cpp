#include "platform/LocalRewardedVideos.h"

#include <future>
#include <utility>

namespace platform {

namespace {

// What the local network pays for a watched clip.
constexpr double kRewardAmount = 1.0;
constexpr const char* kRewardName = "reward";

}  // namespace

LocalRewardedVideos::LocalRewardedVideos() : LocalRewardedVideos(Timing{}, Wait{}) {}

LocalRewardedVideos::LocalRewardedVideos(Timing timing, Wait wait)
    : timing_(timing), wait_(std::move(wait)), thread_([this] { run(); }) {}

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

void LocalRewardedVideos::setNoFill(bool noFill) {
  std::lock_guard lock(mutex_);
  noFill_ = noFill;
}

void LocalRewardedVideos::setShowFails(bool showFails) {
  std::lock_guard lock(mutex_);
  showFails_ = showFails;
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

void LocalRewardedVideos::drain() {
  std::promise<void> done;
  post([&done] { done.set_value(); });
  done.get_future().wait();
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
    lock.unlock();
    task();
    lock.lock();
  }
}

void LocalRewardedVideos::pause(std::chrono::milliseconds duration) {
  if (wait_) {
    wait_(duration);
    return;
  }
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, duration, [this] { return stopping_; });
}

void LocalRewardedVideos::load() {
  if (isLoaded()) return;
  pause(timing_.loadDelay);
  bool filled = false;
  {
    std::lock_guard lock(mutex_);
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
  bool closesEarly = false;
  {
    std::lock_guard lock(mutex_);
    playing = loaded_ && !showFails_;
    closesEarly = closesEarly_;
    if (playing) loaded_ = false;
  }
  auto listening = listener();
  if (!playing) {
    if (listening) listening->OnRewardedVideoShowFailed();
    return;
  }
  if (listening) listening->OnRewardedVideoShown();
  pause(timing_.clipLength);
  if (listening) {
    if (!closesEarly) listening->OnRewardedVideoFinished(kRewardAmount, kRewardName);
    listening->OnRewardedVideoClosed(!closesEarly);
  }
  load();
}

void LocalRewardedVideos::expireLoaded() {
  {
    std::lock_guard lock(mutex_);
    if (!loaded_) return;
    loaded_ = false;
  }
  if (auto listening = listener()) listening->OnRewardedVideoExpired();
  load();
}

std::shared_ptr<RewardedVideoListener> LocalRewardedVideos::listener() const {
  std::lock_guard lock(mutex_);
  return listener_;
}

}  // namespace platform
