// Engine::secondsUntilDue tells a sleeping front end when the next frame is needed; a wrong
// answer either freezes what should move or keeps an idle window busy.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Touch.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/time/Routines.h"
#include "engine/time/Time.h"
#include "engine/time/TimedCalls.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Time;

constexpr double kNever = Time::kNever;

// The argument is taken by value, so the suspended coroutine keeps its own copy after the caller's
// temporary is gone.
engine::Routine waitSeconds(float seconds) { co_await engine::WaitForSeconds{seconds}; }
engine::Routine waitFrame() { co_await engine::NextFrame{}; }

// The sample count is the duration times the rate: 0.25 s at 1000 gives 250 zero samples, so the
// clip lasts the 0.25 s that the sound case expects.
std::shared_ptr<const engine::AudioClip> silence(float seconds) {
  constexpr int kRate = 1000;
  return engine::AudioClip::fromFloat("quiet", kRate, 1, std::vector<float>(static_cast<std::size_t>(seconds * kRate)));
}

struct DueCase {
  const char* name;
  std::function<void(Engine&, Component&)> setup;
  double expected;
};

// Each row starts something on a fresh engine and names the answer wanted straight afterwards: 0
// for work that needs every frame, a delay for a known wait, kNever when nothing will change by
// itself.
TEST(EngineDueTest, NextFrameIsDueAsTheRunningThingsAsk) {
  const std::vector<DueCase> cases = {
      {"nothing scheduled", [](Engine&, Component&) {}, kNever},
      {"timed call", [](Engine&, Component& host) { engine::TimedCalls::Invoke(host, "later", [] {}, 2); }, 2},
      {"cancelled timed call",
       [](Engine&, Component& host) {
         engine::TimedCalls::Invoke(host, "later", [] {}, 2);
         engine::TimedCalls::CancelInvoke(host);
       },
       kNever},
      {"routine waiting some seconds", [](Engine&, Component& host) { engine::Routines::Start(host, waitSeconds(1.5f)); }, 1.5},
      {"routine waiting for the next frame", [](Engine&, Component& host) { engine::Routines::Start(host, waitFrame()); }, 0},
      {"earliest of several",
       [](Engine&, Component& host) {
         // Waits of 3 s and 1 s are pending together, and the nearer one decides.
         engine::TimedCalls::Invoke(host, "later", [] {}, 3);
         engine::Routines::Start(host, waitSeconds(1));
       },
       1},
      {"tween", [](Engine&, Component& host) { engine::Tweens::DOMove(host.transform(), {1, 0, 0}, 5); }, 0},
      {"finger down", [](Engine& e, Component&) { engine::Touch::of(e.world()).pointerDown(0, {10, 10}); }, 0},
      {"dispatcher work", [](Engine& e, Component&) { e.dispatcher().Enqueue([] {}); }, 0},
      {"scene load",
       [](Engine& e, Component&) {
         // The name has to be registered first, because a load of an unknown scene completes at
         // once as a failure instead of staying pending.
         e.scenes().registerScene("next", [](engine::World&) {});
         e.scenes().LoadSceneAsync("next");
       },
       0},
      {"sound that ends",
       [](Engine&, Component& host) {
         auto& source = host.gameObject().AddComponent<engine::AudioSource>();
         source.setClip(silence(0.25f));
         source.Play();
       },
       0.25},
      {"looping sound",
       [](Engine&, Component& host) {
         auto& source = host.gameObject().AddComponent<engine::AudioSource>();
         source.setClip(silence(0.25f));
         // Without the loop the same clip is due in 0.25 s; with it there is no end to wait for.
         source.setLoop(true);
         source.Play();
       },
       kNever},
      {"quit asked during a frame", [](Engine& e, Component& host) {
         // A delay of 0 makes the call run inside the step below, so the quit is asked while a
         // frame is in progress.
         engine::TimedCalls::Invoke(host, "quit", [&e] { e.quit(); }, 0);
         e.step(0.1f);
       },
       kNever},
  };
  for (const DueCase& c : cases) {
    Engine engine;
    Component& host = engine.world().CreateObject("host").AddComponent<Component>();
    // One frame runs before the setup, so the host's own first frame is over and the answer
    // reflects only what the case adds. This 0.1 s is not taken off the delays: a call set for 2 s
    // is still due in 2.
    engine.step(0.1f);
    c.setup(engine, host);
    const double due = engine.secondsUntilDue();
    // kNever marks the absence of a due time and is compared exactly, while real delays pass
    // through float arithmetic and get a tolerance.
    if (c.expected == kNever) {
      EXPECT_EQ(due, kNever) << c.name;
    } else {
      EXPECT_NEAR(due, c.expected, 1e-4) << c.name;
    }
  }
}

TEST(EngineDueTest, WaitsCountDownWithTheClock) {
  Engine engine;
  Component& host = engine.world().CreateObject("host").AddComponent<Component>();
  engine::TimedCalls::Invoke(host, "later", [] {}, 2);
  // After 0.5 s of the 2 s, 1.5 s remain. Both steps are exact in binary, so the second one lands
  // on 2 and the call runs in that frame.
  engine.step(0.5f);
  EXPECT_NEAR(engine.secondsUntilDue(), 1.5, 1e-4);
  engine.step(1.5f);
  EXPECT_EQ(engine.secondsUntilDue(), kNever) << "the call ran in that frame";
}

}  // namespace
