// The frame's Start and Update passes reach components through lists kept up to date as
// components wake, change state and go away; these cases change that state in every way the
// engine offers and check who gets called.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::World;

// Kept outside the components, so the counts can still be read after a component has been
// destroyed.
struct Calls {
  int starts = 0;
  int updates = 0;
};

class Ticker : public Component {
 public:
  explicit Ticker(Calls& calls) : calls_(calls) {}
  void Start() override { ++calls_.starts; }
  // Counts before running the action, so the call that destroys or disables something is included.
  void Update() override {
    ++calls_.updates;
    if (onUpdate) onUpdate();
  }
  std::function<void()> onUpdate;

 private:
  Calls& calls_;
};

// Has per-frame work through its base only.
class DerivedTicker : public Ticker {
 public:
  using Ticker::Ticker;
};

// Overrides Start but not Update, so it needs one call and then no place in the per-frame list.
class Still : public Component {
 public:
  explicit Still(Calls& calls) : calls_(calls) {}
  void Start() override { ++calls_.starts; }

 private:
  Calls& calls_;
};

class FrameListsTest : public ::testing::Test {
 protected:
  // Starts run before updates, and destruction comes last. A component made during the updates has
  // therefore missed this frame's starts, and a destroyed one still finishes the frame.
  void frame() {
    world.RunPendingStarts();
    world.RunUpdates();
    world.DestroyPending();
  }

  World world;
  // Declared after the world, so it is built from a live one and released before it.
  World::Scope scope{world};
};

TEST_F(FrameListsTest, OnlyClassesWithAnUpdateTakeAPlaceInTheUpdates) {
  Calls ticker, derived, still;
  world.CreateObject("ticker").AddComponent<Ticker>(ticker);
  world.CreateObject("derived").AddComponent<DerivedTicker>(derived);
  world.CreateObject("still").AddComponent<Still>(still);
  frame();
  frame();
  // Two of the three count: Ticker and DerivedTicker, whose Update is inherited. Still is left
  // out.
  EXPECT_EQ(world.updatingCount(), 2u);
  EXPECT_EQ(ticker.updates, 2);
  EXPECT_EQ(derived.updates, 2);
  EXPECT_EQ(still.starts, 1) << "a component without an Update still gets its Start";
}

// One way of silencing a component and its exact reverse; the parent is passed as well because
// some cases act on it instead of on the object.
struct StateChange {
  const char* name;
  std::function<void(GameObject& parent, GameObject& object, Ticker& ticker)> stop;
  std::function<void(GameObject& parent, GameObject& object, Ticker& ticker)> resume;
};

TEST_F(FrameListsTest, StoppedComponentsGetNoCallsAndResumeWithoutASecondStart) {
  const std::vector<StateChange> cases = {
      {"component disabled", [](GameObject&, GameObject&, Ticker& t) { t.setEnabled(false); },
       [](GameObject&, GameObject&, Ticker& t) { t.setEnabled(true); }},
      {"object deactivated", [](GameObject&, GameObject& o, Ticker&) { o.SetActive(false); },
       [](GameObject&, GameObject& o, Ticker&) { o.SetActive(true); }},
      {"parent deactivated", [](GameObject& p, GameObject&, Ticker&) { p.SetActive(false); },
       [](GameObject& p, GameObject&, Ticker&) { p.SetActive(true); }},
      {"moved under an inactive object",
       [](GameObject&, GameObject& o, Ticker&) {
         // Neither the object nor its component is switched off here: the new parent's inactive
         // state alone must silence it, and moving back under the active parent must wake it.
         GameObject& hidden = o.world().CreateObject("hidden");
         hidden.SetActive(false);
         o.setParent(&hidden);
       },
       [](GameObject& p, GameObject& o, Ticker&) { o.setParent(&p); }},
  };
  for (const StateChange& c : cases) {
    // A fresh world for each case keeps the "hidden" object and the counts of one case out of the
    // next.
    World caseWorld;
    Calls calls;
    GameObject& parent = caseWorld.CreateObject("parent");
    GameObject& object = caseWorld.CreateObject("object", &parent);
    Ticker& ticker = object.AddComponent<Ticker>(calls);
    const auto step = [&] {
      caseWorld.RunPendingStarts();
      caseWorld.RunUpdates();
    };
    step();
    c.stop(parent, object, ticker);
    step();
    step();
    // The single update comes from the step before the stop; the two steps after it add nothing.
    // The step after the resume makes it 2, with Start still at 1.
    EXPECT_EQ(calls.updates, 1) << c.name;
    EXPECT_EQ(caseWorld.updatingCount(), 0u) << c.name;
    c.resume(parent, object, ticker);
    step();
    EXPECT_EQ(calls.updates, 2) << c.name;
    EXPECT_EQ(calls.starts, 1) << c.name;
  }
}

TEST_F(FrameListsTest, ComponentStoppedBeforeItsFirstFrameStartsOnceItRunsAgain) {
  Calls calls;
  GameObject& object = world.CreateObject("late");
  Ticker& ticker = object.AddComponent<Ticker>(calls);
  // Disabled before any frame has run, so its Start is still owed and must be neither lost nor
  // called early.
  ticker.setEnabled(false);
  frame();
  EXPECT_EQ(calls.starts, 0);
  ticker.setEnabled(true);
  // Toggling the object while the Start is still pending must not queue it twice: one frame later
  // the count is 1.
  object.SetActive(false);
  object.SetActive(true);
  frame();
  EXPECT_EQ(calls.starts, 1);
  EXPECT_EQ(calls.updates, 1);
}

TEST_F(FrameListsTest, ComponentsMadeOrStoppedDuringThePassWaitOrStopAtOnce) {
  Calls first, later, made;
  Ticker& a = world.CreateObject("a").AddComponent<Ticker>(first);
  Ticker& b = world.CreateObject("b").AddComponent<Ticker>(later);
  frame();
  // "a" was created first and updates first, so it can disable "b" before b's turn comes in the
  // same pass.
  a.onUpdate = [&] {
    b.setEnabled(false);
    world.CreateObject("made").AddComponent<Ticker>(made);
    a.onUpdate = nullptr;
  };
  frame();
  EXPECT_EQ(later.updates, 1) << "disabled by an earlier Update of the same frame";
  EXPECT_EQ(made.starts, 0) << "made during the updates: waits for the next frame";
  frame();
  EXPECT_EQ(made.starts, 1);
  EXPECT_EQ(made.updates, 1);
}

TEST_F(FrameListsTest, DestroyedObjectsRunToTheEndOfTheFrameAndThenLeaveTheLists) {
  Calls doomed, child, witness;
  GameObject& object = world.CreateObject("doomed");
  Ticker& ticker = object.AddComponent<Ticker>(doomed);
  world.CreateObject("child", &object).AddComponent<Ticker>(child);
  world.CreateObject("witness").AddComponent<Ticker>(witness);
  frame();
  // The destruction is asked for in the second frame, before the child has had its update. Parent
  // and child both reach 2, the witness goes on to 3, and only its entry stays in the list.
  ticker.onUpdate = [&] { world.Destroy(object); };
  frame();
  EXPECT_EQ(child.updates, 2) << "destruction waits for the end of the frame";
  frame();
  EXPECT_EQ(doomed.updates, 2);
  EXPECT_EQ(child.updates, 2);
  EXPECT_EQ(witness.updates, 3);
  EXPECT_EQ(world.updatingCount(), 1u);
}

// Turns another component back on while its own object is being torn down.
class Reviver : public Component {
 public:
  explicit Reviver(Component& other) : other_(other) {}
  // Runs while the object is being torn down, when putting the other component back in the update
  // list would leave an entry for something about to disappear.
  void OnDestroy() override { other_.setEnabled(true); }

 private:
  Component& other_;
};

TEST_F(FrameListsTest, ComponentEnabledDuringItsObjectsTeardownGetsNoMoreCalls) {
  Calls calls;
  GameObject& object = world.CreateObject("doomed");
  Ticker& ticker = object.AddComponent<Ticker>(calls);
  object.AddComponent<Reviver>(ticker);
  frame();
  // Disabling takes the ticker out of the list first, so that enabling it in OnDestroy is a real
  // change of state.
  ticker.setEnabled(false);
  world.Destroy(object);
  // The teardown comes at the end of this frame; the frame after it would reach the ticker if it
  // had been listed again.
  frame();
  frame();
  EXPECT_EQ(calls.updates, 1);
  EXPECT_EQ(world.updatingCount(), 0u);
}

}  // namespace
