/*
 * Checks the queue through which other threads hand work to the main thread. Enqueue may be called
 * from any thread, and Engine::step runs what was queued, so queued actions can use main-thread
 * data without locks. Work queued during a step waits for the next one. Threads hold the
 * dispatcher through a shared pointer, which lets it outlive its engine; once closed, it drops new
 * work and logs that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/core/Engine.h"
#include "engine/time/MainThreadDispatcher.h"
#include "engine/time/Routines.h"

namespace {

using engine::Engine;
using engine::MainThreadDispatcher;

TEST(MainThreadDispatcherTest, WorkFromOtherThreadsRunsOnTheMainThreadInEachThreadsOrder) {
  Engine engine;
  constexpr int kThreads = 4;
  constexpr int kActions = 200;
  const auto mainThread = std::this_thread::get_id();
  // Touched only by the queued actions: a race here is what the thread sanitizer would report.
  std::vector<std::vector<int>> seen(kThreads);
  bool allOnMain = true;

  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    // The shared pointer is fetched here on the main thread and copied into the worker. t is
    // copied as well, because the loop changes it while the workers run.
    workers.emplace_back([&, t, dispatcher = MainThreadDispatcher::current()] {
      for (int i = 0; i < kActions; ++i) {
        dispatcher->Enqueue([&, t, i] {
          allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
          seen[static_cast<std::size_t>(t)].push_back(i);
        });
      }
    });
  }
  // Reads seen without a lock, which is sound because it runs on the main thread between steps,
  // when no queued action is running.
  auto allSeen = [&] {
    return std::all_of(seen.begin(), seen.end(), [](const auto& s) { return s.size() == kActions; });
  };
  // The limit turns a lost action into a failed check instead of an endless loop.
  for (int frame = 0; frame < 1'000'000 && !allSeen(); ++frame) {
    engine.step(0.01f);
    std::this_thread::yield();
  }
  for (auto& w : workers) w.join();

  EXPECT_TRUE(allOnMain);
  for (const auto& s : seen) {
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kActions));
    // Order is promised within one thread only; actions of different threads may interleave.
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
  }
}

TEST(MainThreadDispatcherTest, WorkQueuedByWorkWaitsForTheNextFrameAndFailuresDoNotStopTheRest) {
  Engine engine;
  engine::Debug::Capture capture;
  std::vector<std::string> log;
  auto& dispatcher = engine.dispatcher();
  dispatcher.Enqueue([&] {
    log.push_back("first");
    dispatcher.Enqueue([&] { log.push_back("queued by first"); });
  });
  // Sits between two good actions to show that the exception is logged and neither stops the third
  // nor leaves step.
  dispatcher.Enqueue([] { throw std::runtime_error("reward lost"); });
  dispatcher.Enqueue([&] { log.push_back("third"); });
  engine.step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
  EXPECT_TRUE(capture.contains("reward lost"));
  engine.step(0.1f);
  EXPECT_EQ(log.back(), "queued by first");
}

engine::Routine showButton(std::vector<std::int64_t>& frames) {
  frames.push_back(Engine::current()->frameCount());
  co_await engine::NextFrame{};
  frames.push_back(Engine::current()->frameCount());
}

TEST(MainThreadDispatcherTest, QueuedRoutineStartsOnTheMainThreadAndCarriesOn) {
  Engine engine;
  std::vector<std::int64_t> frames;
  // The thread has ended before the first step, so an empty frames afterwards proves that queuing
  // alone does not start the routine.
  std::thread([&, dispatcher = engine.sharedDispatcher()] { dispatcher->Enqueue(showButton(frames)); }).join();
  EXPECT_TRUE(frames.empty());
  engine.step(0.1f);
  engine.step(0.1f);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2}));
}

TEST(MainThreadDispatcherTest, WorkFromAnotherThreadWakesASleepingFrontEndButClosedWorkDoesNot) {
  Engine engine;
  // Atomic because the wake-up may be called on the queuing thread.
  std::atomic<int> wakeUps{0};
  engine.dispatcher().setWakeUp([&] { ++wakeUps; });
  std::thread([dispatcher = engine.sharedDispatcher()] { dispatcher->Enqueue([] {}); }).join();
  EXPECT_EQ(wakeUps, 1);
  engine.dispatcher().close();
  engine::Debug::Capture capture;
  engine.dispatcher().Enqueue([] {});
  EXPECT_EQ(wakeUps, 1);
}

TEST(MainThreadDispatcherTest, WorkForAGoneEngineIsDropped) {
  std::shared_ptr<MainThreadDispatcher> kept;
  {
    Engine engine;
    // Keeps the dispatcher alive past its engine, as a slow worker thread would.
    kept = engine.sharedDispatcher();
  }
  EXPECT_EQ(MainThreadDispatcher::current(), nullptr);
  engine::Debug::Capture capture;
  bool ran = false;
  kept->Enqueue([&] { ran = true; });
  EXPECT_TRUE(kept->empty());
  EXPECT_FALSE(ran);
  EXPECT_TRUE(capture.contains("closed"));
}

// Run under the thread sanitizer preset, this checks closing against a thread still queuing.
TEST(MainThreadDispatcherTest, AThreadStillQueuingWhileTheEngineGoesAwayIsDroppedSafely) {
  engine::Debug::Capture capture;
  std::atomic<int> ran{0};
  std::atomic<bool> engineGone{false};
  std::atomic<int> queuedAfterwards{0};
  std::atomic<bool> stop{false};
  std::thread worker;
  {
    Engine engine;
    worker = std::thread([&, dispatcher = engine.sharedDispatcher()] {
      while (!stop) {
        // Read before Enqueue, so queuedAfterwards counts only calls that began after the engine
        // was gone. Read afterwards, the flag could also count one that began earlier.
        const bool gone = engineGone;
        dispatcher->Enqueue([&] { ++ran; });
        if (gone) ++queuedAfterwards;
      }
    });
    while (ran < 10) engine.step(0.01f);
  }
  // The engine has been destroyed by now, so nothing can run queued work and this count must be
  // final.
  const int ranWhileAlive = ran;
  engineGone = true;
  while (queuedAfterwards < 10) std::this_thread::yield();
  stop = true;
  worker.join();
  EXPECT_EQ(ran, ranWhileAlive);
  EXPECT_TRUE(capture.contains("MainThreadDispatcher is closed; work dropped"));
}

}  // namespace
