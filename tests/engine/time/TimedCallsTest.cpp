/*
 * Steps a whole engine by hand with a fixed time per frame and checks in which frame and order
 * delayed calls run. A call is scheduled either by a name that the component's handler table
 * resolves or as a lambda filed under a name. The lambdas append to a log owned by the fixture, so
 * a test schedules its calls, steps some frames and compares the log. Cancelling goes by owner, or
 * by owner and name.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/core/Engine.h"
#include "engine/time/TimedCalls.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::TimedCalls;

// Schedules its steps by name, as a scene's intro component does.
class Intro : public Component, public engine::NamedOperations {
 public:
  // Creating the component already puts this call in the queue, so tests that need an idle Intro
  // cancel its calls first.
  void Awake() override { TimedCalls::Invoke(*this, "ChangeVideo", 4.6f); }
  void ChangeVideo() {
    changedAt = engine::Engine::current()->frameCount();
    // The second delay counts from the frame that ran this step: with 0.1 s frames, 15 frames
    // after frame 46 is frame 61.
    TimedCalls::Invoke(*this, "LoadGame", 1.5f);
  }
  void LoadGame() { loadedAt = engine::Engine::current()->frameCount(); }
  void Fail() { throw std::runtime_error("video missing"); }

  const engine::HandlerTable& handlers() const override {
    static const engine::HandlerTable table = engine::HandlerTable::For<Intro>()
                                                  .on("ChangeVideo", &Intro::ChangeVideo)
                                                  .on("LoadGame", &Intro::LoadGame)
                                                  .on("Fail", &Intro::Fail);
    return table;
  }

  std::int64_t changedAt = 0;
  std::int64_t loadedAt = 0;
};

class TimedCallsTest : public ::testing::Test {
 protected:
  Component& owner(const std::string& name = "owner") {
    return engine.world().CreateObject(name).AddComponent<Component>();
  }
  void frames(int count, float dt = 0.1f) {
    for (int i = 0; i < count; ++i) engine.step(dt);
  }

  // Scheduled lambdas hold references to this. It stands before the engine so that it is destroyed
  // after it.
  std::vector<std::string> log;
  Engine engine;
};

TEST_F(TimedCallsTest, NamedCallsRunInTheFrameTheirDelayIsReachedWithFixedSteps) {
  struct Case {
    float dt;
    std::int64_t changeFrame;
    std::int64_t loadFrame;
  };
  // A call runs in the first frame whose summed time reaches its delay: 4.6 s at 0.5 s per frame
  // is 9.2 frames, hence frame 10, and 1.5 s more is 3 frames. Rounding in the sum of many 1/60 s
  // steps must not move frame 276 to 277.
  for (const Case& c : {Case{0.1f, 46, 61}, Case{1 / 60.0f, 276, 366}, Case{0.5f, 10, 13}}) {
    Engine run;
    auto& intro = run.world().CreateObject("Intro").AddComponent<Intro>();
    for (int i = 0; i < 400; ++i) run.step(c.dt);
    EXPECT_EQ(intro.changedAt, c.changeFrame) << "dt " << c.dt;
    EXPECT_EQ(intro.loadedAt, c.loadFrame) << "dt " << c.dt;
  }
}

TEST_F(TimedCallsTest, UnknownNameSchedulesNothing) {
  engine::Debug::Capture capture;
  auto& intro = engine.world().CreateObject("Intro").AddComponent<Intro>();
  // Drops the call queued by Awake; otherwise IsInvoking below would be true whatever happens to
  // the unknown name.
  TimedCalls::CancelInvoke(intro);
  EXPECT_FALSE(TimedCalls::Invoke(intro, "Missing", 1));
  EXPECT_FALSE(TimedCalls::IsInvoking(intro));
  EXPECT_TRUE(capture.contains("Intro.Missing couldn't be called"));
}

TEST_F(TimedCallsTest, CancelByNameLeavesTheOthers) {
  Component& a = owner("a");
  Component& b = owner("b");
  TimedCalls::Invoke(a, "x", [&] { log.push_back("a.x"); }, 0.2f);
  TimedCalls::Invoke(a, "y", [&] { log.push_back("a.y"); }, 0.2f);
  TimedCalls::Invoke(b, "x", [&] { log.push_back("b.x"); }, 0.2f);

  TimedCalls::CancelInvoke(a, "x");
  EXPECT_FALSE(TimedCalls::IsInvoking(a, "x"));
  EXPECT_TRUE(TimedCalls::IsInvoking(a, "y"));
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a.y", "b.x"}));

  // Cancelling without a name drops both of this owner's calls, so the log stays at its two
  // earlier entries.
  TimedCalls::Invoke(b, "x", [&] { log.push_back("b.x again"); }, 0.1f);
  TimedCalls::Invoke(b, "z", [&] { log.push_back("b.z"); }, 0.1f);
  TimedCalls::CancelInvoke(b);
  frames(2);
  EXPECT_EQ(log.size(), 2u);
}

// Both delays end within the first 0.1 s frame, and the shorter one runs first although it was
// scheduled second. A zero-delay call made from a running call waits for the next frame, so a call
// that reschedules itself cannot hold up the frame.
TEST_F(TimedCallsTest, DueCallsRunInDueOrderAndTheirOwnZeroDelayCallsWaitAFrame) {
  Component& a = owner();
  TimedCalls::Invoke(a, "late", [&] { log.push_back("late"); }, 0.09f);
  TimedCalls::Invoke(a, "early", [&] {
    log.push_back("early");
    TimedCalls::Invoke(a, "follow", [&] { log.push_back("follow"); }, 0);
  }, 0.05f);
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "late"}));
  frames(1);
  EXPECT_EQ(log.back(), "follow");
}

TEST_F(TimedCallsTest, CallsDieWithTheirObjectButNotWithDisabling) {
  Component& doomed = owner("doomed");
  Component& disabled = owner("disabled");
  TimedCalls::Invoke(doomed, "x", [&] { log.push_back("doomed"); }, 0.15f);
  TimedCalls::Invoke(disabled, "x", [&] { log.push_back("disabled"); }, 0.15f);
  disabled.gameObject().SetActive(false);
  engine.world().Destroy(doomed.gameObject());
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"disabled"}));
  // Neither the destroyed object's call nor the finished one may stay in the queue.
  EXPECT_EQ(TimedCalls::of(engine.world()).size(), 0u);
}

TEST_F(TimedCallsTest, AFailingCallIsLoggedAndTheOthersStillRun) {
  engine::Debug::Capture capture;
  auto& intro = engine.world().CreateObject("Intro").AddComponent<Intro>();
  TimedCalls::CancelInvoke(intro);
  TimedCalls::Invoke(intro, "Fail", 0);
  TimedCalls::Invoke(intro, "after", [&] { log.push_back("after"); }, 0);
  frames(1);
  EXPECT_TRUE(capture.contains("video missing"));
  EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

}  // namespace
