/*
 * Holds a fetch until another thread decides its outcome. answer stores a result and wakes the
 * waiters, hang takes the same single decision without storing one, and one mutex guards both
 * fields.
 */
#include "app/headless/ScriptedConfigSource.h"

#include <chrono>

namespace ripen::app {

namespace {

// The cancel flag wakes nobody by itself, so a waiting fetch looks at it again at this interval.
constexpr std::chrono::milliseconds kCancelCheck{20};

}  // namespace

platform::ConfigSource::Answer ScriptedConfigSource::fetch(const std::atomic<bool>& cancelled) {
  std::unique_lock lock(mutex_);
  while (!answer_) {
    if (cancelled.load(std::memory_order_acquire)) return {false, "the fetch was cancelled"};
    answered_.wait_for(lock, kCancelCheck);
  }
  return *answer_;
}

bool ScriptedConfigSource::answer(Answer answer) {
  {
    std::lock_guard lock(mutex_);
    if (decided_) return false;
    decided_ = true;
    answer_ = std::move(answer);
  }
  answered_.notify_all();
  return true;
}

bool ScriptedConfigSource::hang() {
  std::lock_guard lock(mutex_);
  if (decided_) return false;
  decided_ = true;
  return true;
}

}  // namespace ripen::app
