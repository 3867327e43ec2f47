/*
 * Moves work from other threads onto the one that calls runPending: Enqueue appends callbacks
 * under the mutex, and runPending takes the whole batch and runs it unlocked. A routine is wrapped
 * in such a callback, so it starts only when its batch runs. The current dispatcher is a shared
 * pointer behind its own mutex, so a caller keeps the object alive while using it.
 */
#include "engine/time/MainThreadDispatcher.h"

#include <exception>
#include <utility>

#include "engine/log/Debug.h"
#include "engine/time/Routines.h"

namespace engine {

namespace {

std::mutex g_currentMutex;
std::shared_ptr<MainThreadDispatcher> g_current;

}  // namespace

MainThreadDispatcher::MainThreadDispatcher(World& world) : world_(world) {}

std::shared_ptr<MainThreadDispatcher> MainThreadDispatcher::current() {
  std::lock_guard lock(g_currentMutex);
  return g_current;
}

void MainThreadDispatcher::setCurrent(std::shared_ptr<MainThreadDispatcher> dispatcher) {
  std::lock_guard lock(g_currentMutex);
  g_current = std::move(dispatcher);
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  if (!action) return;
  bool queued = false;
  std::function<void()> wakeUp;
  {
    std::lock_guard lock(mutex_);
    if (!closed_) {
      queue_.push_back(std::move(action));
      // Copied under the lock but called after it, so the callback may use this dispatcher without
      // deadlocking on mutex_.
      wakeUp = wakeUp_;
      queued = true;
    }
  }
  if (!queued) {
    Debug::LogWarning("MainThreadDispatcher is closed; work dropped");
  } else if (wakeUp) {
    wakeUp();
  }
}

void MainThreadDispatcher::setWakeUp(std::function<void()> wakeUp) {
  std::lock_guard lock(mutex_);
  wakeUp_ = std::move(wakeUp);
}

void MainThreadDispatcher::Enqueue(Routine routine) {
  // std::function needs a copyable callable and Routine is move-only, hence the shared holder.
  auto shared = std::make_shared<Routine>(std::move(routine));
  Enqueue([this, shared] { Routines::Start(world_, std::move(*shared)); });
}

void MainThreadDispatcher::runPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  for (auto& action : batch) {
    try {
      action();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("MainThreadDispatcher: queued work failed: ") + e.what());
    } catch (...) {
      Debug::LogError("MainThreadDispatcher: queued work failed");
    }
  }
}

void MainThreadDispatcher::close() {
  // Declared before the lock, so the dropped actions are destroyed after the unlock and their
  // destructors may call back in here.
  std::vector<std::function<void()>> dropped;
  std::lock_guard lock(mutex_);
  closed_ = true;
  dropped.swap(queue_);
}

bool MainThreadDispatcher::empty() const {
  std::lock_guard lock(mutex_);
  return queue_.empty();
}

}  // namespace engine
