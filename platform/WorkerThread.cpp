/*
 * Runs posted tasks one at a time, in the order posted, on a single thread. mutex_ guards the
 * queue, the counters and stopping_; wake_ signals new work or a stop, ran_ signals progress to
 * drain.
 */
#include "platform/WorkerThread.h"

#include <exception>
#include <utility>

#include "engine/log/Debug.h"

namespace platform {

// The thread starts right here, so the members run() uses must be constructed before thread_.
WorkerThread::WorkerThread(std::string owner) : owner_(std::move(owner)), thread_([this] { run(); }) {}

WorkerThread::~WorkerThread() { stop(); }

void WorkerThread::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.push_back(std::move(task));
    ++posted_;
  }
  wake_.notify_all();
}

void WorkerThread::drain() {
  std::unique_lock lock(mutex_);
  // Fixed on entry: with 5 posted and 3 finished it waits for two more, not for later posts. A
  // task must not call this, as it would wait for itself.
  const std::uint64_t target = posted_;
  ran_.wait(lock, [&] { return stopping_ || finished_ >= target; });
}

void WorkerThread::stop() {
  std::deque<Task> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Tasks not yet started are dropped, and destroyed only after the lock is released.
    dropped.swap(tasks_);
  }
  wake_.notify_all();
  ran_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void WorkerThread::sleepFor(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  // A post also wakes this wait, but only a stop ends it early.
  wake_.wait_for(lock, duration, [this] { return stopping_; });
}

void WorkerThread::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (stopping_) return;
    {
      const Task task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      runLogged(task);
    }  // what the task holds is gone before a drain that waits for it returns
    lock.lock();
    // Failed tasks count too, since runLogged lets no exception out; otherwise drain would keep
    // waiting.
    ++finished_;
    ran_.notify_all();
  }
}

void WorkerThread::runLogged(const Task& task) const {
  try {
    task();
  } catch (const std::exception& e) {
    engine::Debug::LogError(owner_ + ": a task failed: " + e.what());
  } catch (...) {
    engine::Debug::LogError(owner_ + ": a task failed");
  }
}

}  // namespace platform
