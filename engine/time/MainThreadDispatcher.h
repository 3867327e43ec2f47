#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/time/Routine.h"

namespace engine {

class World;

// A queue of work handed to the main thread by other threads (ad-service callbacks and the
// like). Enqueue may be called from any thread; the frame loop runs the queue first thing in
// every frame. Work queued while the queue runs waits for the next frame. A failing action is
// logged as an error and the rest still run. After close() new work is dropped with a warning.
class MainThreadDispatcher {
 public:
  explicit MainThreadDispatcher(World& world);
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  // The dispatcher of the running engine, or null; safe to call from any thread. Threads that
  // outlive the engine should keep the returned pointer: work for a closed one is dropped.
  static std::shared_ptr<MainThreadDispatcher> current();
  static void setCurrent(std::shared_ptr<MainThreadDispatcher> dispatcher);

  void Enqueue(std::function<void()> action);
  // Starts the routine on the main thread, without an owner.
  void Enqueue(Routine routine);

  // Called, on the enqueuing thread, after each Enqueue: a front end that sleeps until its
  // next event sets it to wake itself. Set it on the main thread before other threads enqueue.
  void setWakeUp(std::function<void()> wakeUp);

  // Main thread: runs everything queued before the call, in order.
  void runPending();
  void close();
  bool empty() const;

 private:
  World& world_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::function<void()> wakeUp_;
  bool closed_ = false;
};

}  // namespace engine
