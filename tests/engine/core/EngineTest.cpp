#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/core/Engine.h"
#include "engine/time/Routines.h"
#include "engine/time/Time.h"
#include "engine/time/TimedCalls.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::World;

using Log = std::vector<std::string>;

// Records its hooks in a shared log; optional actions run inside Awake and Update.
class Probe : public Component {
 public:
  Probe(Log& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void Awake() override {
    // The line is written before the action runs, so it precedes whatever the action logs and is
    // kept even when the action throws.
    log_.push_back(tag_ + ".Awake");
    if (onAwake) onAwake();
  }
  void Start() override { log_.push_back(tag_ + ".Start"); }
  void Update() override {
    log_.push_back(tag_ + ".Update");
    if (onUpdate) onUpdate();
  }
  void OnDestroy() override { log_.push_back(tag_ + ".OnDestroy"); }
  void OnApplicationPause(bool paused) override { log_.push_back(tag_ + (paused ? ".Pause" : ".Resume")); }
  void OnApplicationQuit() override { log_.push_back(tag_ + ".Quit"); }

  std::function<void()> onAwake;
  std::function<void()> onUpdate;

 private:
  // Held by reference, so the log has to outlive the probe, including its OnDestroy.
  Log& log_;
  std::string tag_;
};

class EngineTest : public ::testing::Test {
 protected:
  // The name doubles as the log tag. Between frames Awake runs inside AddComponent, so an action
  // set on the returned probe can still catch Update but comes too late for Awake.
  Probe& probe(const std::string& name, GameObject* parent = nullptr) {
    return engine.world().CreateObject(name, parent).AddComponent<Probe>(log, name);
  }
  Log take() { return std::exchange(log, {}); }

  // Declared before the engine and therefore destroyed after it, which leaves the probes a live
  // log while the engine is torn down.
  Log log;
  Engine engine;
};

// The coroutine keeps only a reference to the log, which has to stay alive until the routine
// resumes.
engine::Routine logAfterAFrame(Log& log) {
  co_await engine::NextFrame{};
  log.push_back("routine");
}

TEST_F(EngineTest, OneFrameRunsItsStepsInTheFixedOrder) {
  Probe& p = probe("p");
  engine.dispatcher().Enqueue([&] { log.push_back("dispatcher"); });
  engine::TimedCalls::Invoke(p, "call", [&] { log.push_back("timed call"); }, 0);
  engine::Routines::Start(p, logAfterAFrame(log));
  engine::Tweens::DOMove(p.transform(), {1, 0, 0}, 1)->onUpdate([&] { log.push_back("tween"); });
  // The object is destroyed from its own Update, yet its routine and tween still run in that
  // frame, because OnDestroy comes last.
  p.onUpdate = [&] { engine.world().Destroy(p.gameObject()); };
  // Drops the "p.Awake" line that adding the probe has already written.
  take();

  engine.step(0.1f);

  EXPECT_EQ(take(), (Log{"dispatcher", "timed call", "p.Start", "p.Update", "routine", "tween", "p.OnDestroy"}));
}

TEST_F(EngineTest, SceneLoadAwakesEveryObjectBeforeAnyStartAndKeepsPersistentOnes) {
  Probe& kept = probe("kept");
  engine.world().DontDestroyOnLoad(kept.gameObject());
  Probe& old = probe("old");
  engine.scenes().registerScene("main_scene", [&](World& world) {
    world.CreateObject("Managers").AddComponent<Probe>(log, "a").onAwake = [&] {
      // Every object of the scene exists when the first Awake runs.
      log.push_back(GameObject::Find("Board") ? "a sees Board" : "a misses Board");
    };
    world.CreateObject("Board").AddComponent<Probe>(log, "b");
  });
  engine::AsyncResult<bool> loaded;
  old.onUpdate = [&] {
    loaded = engine.scenes().LoadSceneAsync("main_scene");
    old.onUpdate = nullptr;
  };
  engine.step(0.1f);
  EXPECT_FALSE(loaded.isDone());
  EXPECT_FALSE(engine.scenes().awaitingFirstFrame());
  take();

  engine.step(0.1f);
  ASSERT_TRUE(loaded.isDone()) << "the switch comes at the end of the frame after the request";
  EXPECT_TRUE(loaded.value());
  EXPECT_EQ(engine.scenes().activeSceneName(), "main_scene");
  EXPECT_EQ(take(), (Log{"kept.Update", "old.Update", "old.OnDestroy", "a.Awake", "a sees Board", "b.Awake"}));
  EXPECT_TRUE(engine.scenes().awaitingFirstFrame()) << "built, not started: a picture now would show it unstarted";

  engine.step(0.1f);
  EXPECT_EQ(take(), (Log{"a.Start", "b.Start", "kept.Update", "a.Update", "b.Update"}));
  EXPECT_FALSE(engine.scenes().awaitingFirstFrame());
}

// An unknown name fails at once, without a frame. A builder that throws yields false and a log
// entry, and the exception does not escape from step().
TEST_F(EngineTest, SceneLoadFailuresAreReportedAsFailures) {
  engine::Debug::Capture capture;
  auto unknown = engine.scenes().LoadSceneAsync("nowhere");
  ASSERT_TRUE(unknown.isDone());
  EXPECT_FALSE(unknown.value());
  EXPECT_TRUE(capture.contains("nowhere"));

  engine.scenes().registerScene("broken", [](World& world) {
    world.CreateObject("first");
    throw std::runtime_error("missing asset");
  });
  auto broken = engine.scenes().LoadSceneAsync("broken");
  engine.step(0.1f);
  engine.step(0.1f);
  ASSERT_TRUE(broken.isDone());
  EXPECT_FALSE(broken.value());
  EXPECT_TRUE(capture.contains("missing asset"));
}

TEST_F(EngineTest, ImmediateSceneLoadDuringAFrameWaitsForTheEndOfTheNextFrame) {
  engine.scenes().registerScene("main_scene", [&](World& world) { world.CreateObject("Managers").AddComponent<Probe>(log, "new"); });
  Probe& old = probe("old");
  probe("sibling");
  // Starts as true, so the later check also proves that the Update ran and LoadScene returned
  // false.
  bool loadedAtOnce = true;
  old.onUpdate = [&] {
    loadedAtOnce = engine.scenes().LoadScene("main_scene");
    old.onUpdate = nullptr;
  };
  engine::Debug::Capture capture;
  engine.step(0.1f);
  EXPECT_FALSE(loadedAtOnce);
  EXPECT_TRUE(capture.contains("LoadScene was called during a frame"));
  take();
  // The postponed load lets the old scene finish one more full frame: both Updates run, then both
  // objects are destroyed, and only then does the new one wake.
  engine.step(0.1f);
  EXPECT_EQ(take(), (Log{"old.Update", "sibling.Update", "old.OnDestroy", "sibling.OnDestroy", "new.Awake"}));
  EXPECT_EQ(engine.scenes().activeSceneName(), "main_scene");
}

TEST_F(EngineTest, DestructionWaitsForTheEndOfTheFrameAndSparesObjectsMadeLater) {
  Probe& killer = probe("killer");
  probe("victim");
  bool seenLaterInFrame = false;
  // The replacement takes the same name while the first victim is still waiting for destruction,
  // so a removal that went by name at the end of the frame would take both.
  killer.onUpdate = [&] {
    engine.world().Destroy(*GameObject::Find("victim"));
    engine.world().CreateObject("victim").AddComponent<Probe>(log, "replacement");
  };
  probe("witness").onUpdate = [&] { seenLaterInFrame = GameObject::Find("victim") != nullptr; };
  engine.step(0.1f);
  take();

  // Without this the second frame would destroy the replacement too.
  killer.onUpdate = nullptr;
  engine.step(0.1f);

  EXPECT_TRUE(seenLaterInFrame);
  EXPECT_EQ(take(), (Log{"replacement.Start", "killer.Update", "witness.Update", "replacement.Update"}));
  ASSERT_NE(GameObject::Find("victim"), nullptr);
  EXPECT_NE(GameObject::Find("victim")->GetComponent<Probe>(), nullptr);
}

TEST_F(EngineTest, AFailingHookIsLoggedAndTheFrameCarriesOn) {
  engine::Debug::Capture capture;
  engine.scenes().registerScene("scene", [&](World& world) {
    world.CreateObject("broken").AddComponent<Probe>(log, "broken").onAwake = [] {
      throw std::runtime_error("no Managers");
    };
    world.CreateObject("fine").AddComponent<Probe>(log, "fine");
  });
  ASSERT_TRUE(engine.scenes().LoadScene("scene"));
  // A failed Awake does not remove the component: it can still be found and gets its Updates,
  // which then fail in turn. LoadScene outside a frame has finished by now, so the object exists.
  GameObject::Find("broken")->GetComponent<Probe>()->onUpdate = [] { throw std::logic_error("bad cell"); };
  engine.step(0.1f);
  engine.step(0.1f);

  EXPECT_TRUE(capture.contains("Awake of (anonymous namespace)::Probe on 'broken' failed: no Managers"));
  EXPECT_TRUE(capture.contains("Update of (anonymous namespace)::Probe on 'broken' failed: bad cell"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "fine.Update"), 2);
}

TEST_F(EngineTest, BackKeyIsDownForExactlyTheNextFrame) {
  // Frame one sees false, the two presses merge into a single true in frame two, and frame three
  // sees false again.
  std::vector<bool> seen;
  probe("reader").onUpdate = [&] { seen.push_back(engine.backKeyDown()); };
  engine.step(0.1f);
  engine.pressBackKey();
  engine.pressBackKey();
  // A press only takes effect when the next frame begins, so it is not visible between frames.
  EXPECT_FALSE(engine.backKeyDown());
  engine.step(0.1f);
  engine.step(0.1f);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(EngineTest, PauseAndResumeReachComponentsOncePerChange) {
  probe("p");
  engine.applicationPause(true);
  // Repeats the current state and must add no second "p.Pause".
  engine.applicationPause(true);
  engine.applicationPause(false);
  EXPECT_EQ(take(), (Log{"p.Awake", "p.Pause", "p.Resume"}));
}

TEST_F(EngineTest, QuitDuringAFrameFinishesTheFrameThenStopsTheRun) {
  // The quit is only noted here. "second" still gets its Update, and the Quit hooks run after the
  // rest of the frame.
  probe("first").onUpdate = [&] { engine.quit(); };
  probe("second");
  take();
  engine.step(0.1f);
  EXPECT_TRUE(engine.hasQuit());
  EXPECT_EQ(take(), (Log{"first.Start", "second.Start", "first.Update", "second.Update", "first.Quit", "second.Quit"}));

  // Once the engine has quit, another quit sends no second round of Quit hooks and a step runs no
  // Updates.
  engine.quit();
  engine.step(0.1f);
  EXPECT_TRUE(take().empty());
}

TEST_F(EngineTest, QuitBetweenFramesRunsQuitCallbacksAtOnce) {
  probe("p");
  take();
  engine.quit();
  EXPECT_EQ(take(), (Log{"p.Quit"}));
}

TEST_F(EngineTest, CurrentEngineAndDispatcherFollowTheEngineLifetime) {
  EXPECT_EQ(Engine::current(), &engine);
  EXPECT_EQ(World::current(), &engine.world());
  {
    // The newest engine becomes the current one, and its destruction hands the role back to the
    // one before, as on a stack.
    Engine inner;
    EXPECT_EQ(Engine::current(), &inner);
    EXPECT_EQ(engine::MainThreadDispatcher::current().get(), &inner.dispatcher());
  }
  EXPECT_EQ(Engine::current(), &engine);
  EXPECT_EQ(engine::MainThreadDispatcher::current().get(), &engine.dispatcher());
  EXPECT_EQ(World::current(), &engine.world());
}

TEST_F(EngineTest, BadFrameStepCountsAsZero) {
  engine::Debug::Capture capture;
  // A negative step and a NaN both still count as frames, giving a count of 2, but neither moves
  // the clock from 0.
  engine.step(-1);
  engine.step(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(engine.frameCount(), 2);
  EXPECT_EQ(engine::Time::of(engine.world()).time(), 0);
  EXPECT_TRUE(capture.contains("not a duration"));
}

}  // namespace
