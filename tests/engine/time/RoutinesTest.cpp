/*
 * Checks coroutine routines that the engine resumes frame by frame on the main thread. Start runs
 * a routine at once up to its first wait, and later steps resume it when the wait is over. A
 * routine can wait for a frame, a time, a result from another thread or another routine, whose
 * exception it receives. Routines belong to a world or to a component, and those of a component
 * end with it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/time/AsyncResult.h"
#include "engine/log/Debug.h"
#include "engine/core/Engine.h"
#include "engine/time/Routines.h"

namespace {

using engine::AsyncResult;
using engine::Component;
using engine::Engine;
using engine::NextFrame;
using engine::Routine;
using engine::Routines;
using engine::WaitForSeconds;

using Frames = std::vector<std::int64_t>;

class RoutinesTest : public ::testing::Test {
 protected:
  std::int64_t frame() const { return engine.frameCount(); }
  void frames(int count, float dt = 0.1f) {
    for (int i = 0; i < count; ++i) engine.step(dt);
  }
  Component& owner(const std::string& name = "owner") {
    return engine.world().CreateObject(name).AddComponent<Component>();
  }

  // Declared before engine so that it is destroyed after it: routines still held by the engine
  // refer to this vector.
  Frames seen;
  Engine engine;
};

// The shape of a button routine: the first step only waits for the next frame.
Routine markAfterAFrame(Frames& seen) {
  seen.push_back(Engine::current()->frameCount());
  co_await NextFrame{};
  seen.push_back(Engine::current()->frameCount());
}

TEST_F(RoutinesTest, NextFrameResumesInTheFollowingFrameWhereverTheRoutineStarted) {
  frames(1);
  Routines::Start(engine.world(), markAfterAFrame(seen));  // between frames 1 and 2
  engine.dispatcher().Enqueue(markAfterAFrame(seen));     // inside frame 2, before the routine step
  frames(2);
  // The first routine notes 1 at Start and 2 on resuming. The queued one starts in frame 2 and
  // resumes in 3, although the routine step of frame 2 was still to come.
  EXPECT_EQ(seen, (Frames{1, 2, 2, 3}));
  EXPECT_EQ(Routines::of(engine.world()).size(), 0u);
}

Routine waitThenMark(float seconds, Frames& seen) {
  co_await WaitForSeconds{seconds};
  seen.push_back(Engine::current()->frameCount());
}

TEST_F(RoutinesTest, WaitForSecondsEndsInTheFrameTheTimeIsReached) {
  Routines::Start(engine.world(), waitThenMark(0.3f, seen));
  Routines::Start(engine.world(), waitThenMark(0.25f, seen));
  Routines::Start(engine.world(), waitThenMark(0, seen));
  frames(4);
  // Frames last 0.1 s. The zero wait still takes until frame 1, 0.25 s is passed in frame 3, and
  // 0.3 s must end there too and not slip to frame 4 through rounding.
  EXPECT_EQ(seen, (Frames{1, 3, 3}));
}

// result is taken by value, so the suspended routine has its own copy; got is a reference and must
// outlive the routine.
Routine awaitResult(AsyncResult<std::string> result, std::vector<std::string>& got) {
  got.push_back(co_await result);
}

TEST_F(RoutinesTest, AwaitedResultFromAnotherThreadArrivesOnTheMainThread) {
  AsyncResult<std::string> result;
  std::vector<std::string> got;
  Routines::Start(engine.world(), awaitResult(result, got));
  frames(2);
  EXPECT_TRUE(got.empty());

  // Completes a copy of result, yet the waiting routine gets the value, so copies share one state.
  std::thread worker([result] { result.complete("picture"); });
  worker.join();
  EXPECT_TRUE(got.empty()) << "nothing runs off the main thread";
  frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"picture"}));

  EXPECT_FALSE(result.complete("second")) << "the first completion wins";
  Routines::Start(engine.world(), awaitResult(result, got));
  EXPECT_EQ(got.back(), "picture") << "a completed result continues without waiting";
}

Routine failAfterAFrame() {
  co_await NextFrame{};
  throw std::runtime_error("download refused");
}

Routine catchChild(std::vector<std::string>& log) {
  try {
    // The child's exception is thrown again at this co_await, so an ordinary catch handles it even
    // though the child failed a frame later.
    co_await failAfterAFrame();
  } catch (const std::exception& e) {
    log.push_back(std::string("caught ") + e.what());
  }
  co_await NextFrame{};
  log.push_back("parent done");
}

TEST_F(RoutinesTest, NestedRoutineRunsInPlaceAndPassesItsFailureUp) {
  std::vector<std::string> log;
  Routines::Start(engine.world(), catchChild(log));
  frames(1);
  // The child's wait ends in frame 1 and the parent goes on in that same frame up to its own
  // NextFrame, so "parent done" is due one frame later.
  EXPECT_EQ(log, (std::vector<std::string>{"caught download refused"}));
  frames(1);
  EXPECT_EQ(log.back(), "parent done");

  engine::Debug::Capture capture;
  // Nothing catches this failure, so it ends the routine and is logged under the owner's name
  // instead of leaving step.
  auto id = Routines::Start(owner("panel"), failAfterAFrame());
  frames(1);
  EXPECT_FALSE(Routines::of(engine.world()).isRunning(id));
  EXPECT_TRUE(capture.contains("Routine on 'panel' failed: download refused"));
}

Routine countFrames(int& count) {
  for (;;) {
    ++count;
    co_await NextFrame{};
  }
}

TEST_F(RoutinesTest, OwnedRoutinesStopWhenTheOwnerIsDestroyedOrDeactivated) {
  struct Case {
    const char* name;
    void (*end)(Engine&, Component&);
    int finalCount;
  };
  const Case cases[] = {
      // Destruction waits for the end of the frame, so the routine has one more step.
      {"destroyed", [](Engine& e, Component& c) { e.world().Destroy(c.gameObject()); }, 4},
      {"deactivated", [](Engine&, Component& c) { c.gameObject().SetActive(false); }, 3},
      {"stopped", [](Engine&, Component& c) { Routines::StopAll(c); }, 3},
  };
  for (const Case& c : cases) {
    int count = 0;
    Component& o = owner(c.name);
    Routines::Start(o, countFrames(count));
    frames(2);
    // One count at Start and one for each of the two frames.
    EXPECT_EQ(count, 3) << c.name;
    c.end(engine, o);
    frames(2);
    EXPECT_EQ(count, c.finalCount) << c.name;
    // Only the deactivated owner is touched again; in the destroyed case o refers to an object
    // that is gone.
    if (std::string(c.name) == "deactivated") o.gameObject().SetActive(true);
    frames(1);
    EXPECT_EQ(count, c.finalCount) << c.name << ": a stopped routine does not come back";
  }
}

TEST_F(RoutinesTest, StartRefusesAnInactiveOwnerAndAUsedRoutine) {
  engine::Debug::Capture capture;
  Component& hidden = owner("hidden");
  hidden.gameObject().SetActive(false);
  // 0 is the id of a refused start, and no part of the routine may have run.
  EXPECT_EQ(Routines::Start(hidden, markAfterAFrame(seen)), 0u);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(capture.contains("inactive"));

  EXPECT_EQ(Routines::Start(engine.world(), Routine{}), 0u);
  EXPECT_TRUE(capture.contains("cannot be started"));
}

// self is a reference because the first step runs inside Start, before the caller has the id. By
// value it would stay 0; read after the first wait, it holds the real id.
Routine stopSelf(Routines::Id& self, int& steps) {
  ++steps;
  co_await NextFrame{};
  ++steps;
  // Stop does not cut the running step short: the routine goes on to its next co_await and is not
  // resumed from there, so steps ends at 2.
  Routines::Stop(*engine::World::current(), self);
  co_await NextFrame{};
  ++steps;
}

TEST_F(RoutinesTest, ARoutineCanStopItself) {
  int steps = 0;
  Routines::Id id = 0;
  id = Routines::Start(engine.world(), stopSelf(id, steps));
  frames(3);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(Routines::of(engine.world()).isRunning(id));
}

}  // namespace
