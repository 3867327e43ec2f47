/*
 * Checks the background worker that runs posted tasks one after another on its own thread. The
 * tests rely on drain and stop as the points after which plain variables written by tasks may be
 * read, which is why those carry no lock. Where timing matters, a gate task holds the worker in a
 * known state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Debug.h"
#include "platform/WorkerThread.h"

namespace {

using platform::WorkerThread;

// A task that tells when it has started and then holds the worker until it is let go.
struct Gate {
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();

  // The task refers to the gate itself, so the gate must stay alive until the task has ended. It
  // can run only once, because a second set_value on the same promise throws.
  WorkerThread::Task task() {
    return [this] {
      started.set_value();
      released.wait();
    };
  }
};

TEST(WorkerThreadTest, TasksRunInPostingOrderOneAtATimeOnOneThreadOfTheirOwn) {
  WorkerThread worker("Test");
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  for (int i = 0; i < 50; ++i) {
    worker.post([&, i] {
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  }
  worker.drain();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
  EXPECT_NE(threads.front(), std::this_thread::get_id());
  for (const std::thread::id thread : threads) EXPECT_EQ(thread, threads.front());
}

TEST(WorkerThreadTest, DrainReturnsOnlyOnceEverythingPostedBeforeHasRunAndBeenReleased) {
  WorkerThread worker("Test");
  Gate gate;
  worker.post(gate.task());
  int ran = 0;
  auto held = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = held;
  for (int i = 0; i < 3; ++i) worker.post([&ran, held] { ++ran; });
  // From here on only the waiting tasks own the integer, so the weak pointer expires once the
  // worker has destroyed the last of them.
  held.reset();
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gate.release.set_value();
  });
  worker.drain();
  EXPECT_EQ(ran, 3);
  EXPECT_TRUE(watch.expired()) << "a task's captures outlived the drain that waited for it";
  opener.join();
}

TEST(WorkerThreadTest, StoppingLetsTheRunningTaskFinishAndDropsTheWaitingOnes) {
  WorkerThread worker("Test");
  Gate gate;
  bool finished = false;
  worker.post([&] {
    gate.task()();
    finished = true;
  });
  int ran = 0;
  for (int i = 0; i < 3; ++i) worker.post([&ran] { ++ran; });
  // Without this wait the stop could come before the first task was taken up, and drop it with the
  // others.
  gate.started.get_future().wait();
  // The stop waits for the running task, which waits for the gate, so it needs a thread of its own
  // while this one opens the gate.
  std::thread stopper([&] { worker.stop(); });
  worker.drain();  // returns once the stop has begun, though the gate still holds the worker
  // Opened any earlier, the gate could let the worker start the waiting tasks before the stop
  // began.
  gate.release.set_value();
  stopper.join();
  EXPECT_TRUE(finished);
  EXPECT_EQ(ran, 0);

  worker.post([&ran] { ++ran; });
  worker.drain();
  EXPECT_EQ(ran, 0) << "a task posted after the stop ran";
}

TEST(WorkerThreadTest, AStopCutsATasksSleepShort) {
  WorkerThread worker("Test");
  std::promise<void> sleeping;
  bool woke = false;
  worker.post([&] {
    sleeping.set_value();
    worker.sleepFor(std::chrono::hours(1));
    woke = true;
  });
  sleeping.get_future().wait();
  // The sleep ends early but the task is not aborted: it runs on to its last line before stop
  // returns.
  worker.stop();
  EXPECT_TRUE(woke);
}

TEST(WorkerThreadTest, ATaskThatThrowsIsLoggedAndTheThreadGoesOn) {
  engine::Debug::Capture log;
  WorkerThread worker("Owner");
  worker.post([] { throw std::runtime_error("no disk"); });
  // A thrown value that is no std::exception has no message, so its log line ends after "failed".
  worker.post([] { throw 7; });
  bool ran = false;
  worker.post([&ran] { ran = true; });
  worker.drain();
  EXPECT_TRUE(ran);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"error: Owner: a task failed: no disk", "error: Owner: a task failed"}));
}

}  // namespace
