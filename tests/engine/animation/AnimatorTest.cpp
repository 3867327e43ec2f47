/*
 * Drives an Animator with one layer step by step and checks transitions, clip times, poses, clip
 * events, state callbacks and error handling, then checks which faulty controllers the builder
 * refuses. A test builds a controller, gives it to an Animator on a new object, sets parameters
 * and advances the world by fixed steps; results are read from the animator, the objects, a
 * journal or the captured log. A step first moves the current state on in time and then looks for
 * a transition, and the state it enters starts at time 0. The journal is reached through a static
 * pointer, which is valid while a fixture test runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/Colored.h"
#include "engine/log/Debug.h"
#include "engine/core/FrameSystems.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/World.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorStateInfo;
using engine::Color;
using engine::Component;
using engine::Debug;
using engine::GameObject;
using engine::HandlerTable;
using engine::StateMachineBehaviour;
using engine::World;

// The clip has no curves and moves nothing. It gives a state a duration, so that exit times and
// normalised time can be tested without a pose.
std::shared_ptr<const AnimationClip> clipOfLength(const std::string& name, float length, bool loop = false) {
  auto clip = std::make_shared<AnimationClip>(name, loop);
  clip->setLength(length);
  return clip;
}

// Writes "enter:<state>" and "exit:<state>" into a journal shared by all instances.
class Journal : public StateMachineBehaviour {
 public:
  // Behaviours are created by type through withBehaviour(), so they cannot be given a journal
  // directly. The callbacks write through this pointer unchecked, so it has to be set before an
  // animator with this behaviour steps.
  static std::vector<std::string>* lines;
  void OnStateEnter(Animator&, const AnimatorStateInfo& state, int) override {
    lines->push_back("enter:" + std::string(state.name));
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& state, int) override {
    lines->push_back("exit:" + std::string(state.name));
  }
};
std::vector<std::string>* Journal::lines = nullptr;

// Removes the parent of the animated object when its state ends (the merged tile's view).
class DestroyParent : public StateMachineBehaviour {
 public:
  // The animated object must have a parent, as the pointer is dereferenced unchecked. The call
  // comes from inside the animator's own step, so the removal has to wait: the objects are gone
  // once DestroyPending() has run.
  void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override {
    animator.gameObject().world().Destroy(*animator.gameObject().parent());
  }
};

// Receives clip events.
class Piece : public Component, public engine::NamedOperations {
 public:
  int bombs = 0;
  std::vector<int> values;
  void bombPieces() { ++bombs; }
  void note(int value) { values.push_back(value); }
  const HandlerTable& handlers() const override {
    // The table is built on the first call and shared by all Piece objects. The operation "note"
    // takes an int, so an event that calls it has to carry one.
    static const HandlerTable table =
        HandlerTable::For<Piece>().on("bombPieces", &Piece::bombPieces).on("note", &Piece::note);
    return table;
  }
};

// Gives alpha curves a colour to write to; without such a component the animator logs that the
// object has none. The colour starts as white with alpha 1, which is the rest value the pose test
// returns to.
class Tint : public Component, public engine::Colored {
 public:
  Color color() const override { return color_; }
  void setColor(Color color) override { color_ = color; }

 private:
  Color color_ = Color::white();
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal::lines = &journal; }
  void TearDown() override { Journal::lines = nullptr; }

  // A further call adds another object with the same name. Earlier animators stay in the world and
  // are stepped along with the new one unless the test disables them.
  Animator& animatorWith(std::shared_ptr<const AnimatorController> controller) {
    return world.CreateObject("icon").AddComponent<Animator>(std::move(controller));
  }
  // The default step is exact in binary, so its sums meet times such as 0.5 and 1 without
  // rounding. A step such as 1/60 is not, which the fixed-step test relies on.
  void frames(int count, float dt = 0.25f) {
    for (int i = 0; i < count; ++i) engine::stepAnimation(world, dt);
  }
  // During a crossfade this is still the state being left; the one being entered comes from
  // GetNextAnimatorStateInfo().
  static std::string state(const Animator& animator) {
    return std::string(animator.GetCurrentAnimatorStateInfo(0).name);
  }

  World world;
  World::Scope scope{world};
  std::vector<std::string> journal;
};

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
  auto controller = AnimatorController::Builder("icon")
                        .addTrigger("transform")
                        .addTrigger("combo")
                        .addState("Idle", clipOfLength("idle", 1, true))
                        .addState("Transform", clipOfLength("transform", 1))
                        .addTransition("Idle", "Transform").when("transform")
                        .addTransition("Transform", "Idle").exitTime(1)
                        .build();
  Animator& animator = animatorWith(controller);
  animator.SetTrigger("transform");
  animator.SetTrigger("combo");
  // The first step enters Idle, the default because it was added first, and already takes the
  // transition out of it.
  frames(1);
  EXPECT_EQ(state(animator), "Transform");
  EXPECT_FALSE(animator.GetBool("transform"));
  EXPECT_TRUE(animator.GetBool("combo")) << "a trigger no transition used stays set";
  // Transform was entered at time 0, so four steps of 0.25 s bring it to its exit time of one full
  // length.
  frames(4);
  EXPECT_EQ(state(animator), "Idle");
  frames(4);
  EXPECT_EQ(state(animator), "Idle") << "the consumed trigger does not fire again";
}

// A popup's animator: it must wake the frame loop while it plays and let it sleep at rest.
TEST_F(AnimatorTest, SettlesInAStillStateAndWakesForATrigger) {
  // The clip loops and so has no end to rest at. With a single key its pose does not change, and
  // that lets the state count as still.
  auto still = std::make_shared<AnimationClip>("hidden", true);
  still->alpha("", {{0, 0}}).setLength(1);
  auto controller = AnimatorController::Builder("popup")
                        .addTrigger("show")
                        .addBool("open")
                        .addState("Hidden", still)
                        .addState("Showing", clipOfLength("showing", 0.5f))
                        .addAnyStateTransition("Showing").when("show")
                        .addTransition("Showing", "Hidden").exitTime(1)
                        .build();
  Animator& animator = animatorWith(controller);
  // The empty path in the clip means the animated object itself, so the alpha curve needs a colour
  // on it.
  animator.gameObject().AddComponent<Tint>();
  EXPECT_FALSE(animator.isSettled()) << "the default state is entered on the first step";
  frames(1);
  EXPECT_TRUE(animator.isSettled());
  animator.SetTrigger("show");
  EXPECT_FALSE(animator.isSettled()) << "a condition that holds fires on the next step";
  frames(1);
  EXPECT_EQ(state(animator), "Showing");
  EXPECT_FALSE(animator.isSettled()) << "the clip plays and its exit time is ahead";
  // The second of these steps reaches the clip's end at 0.5 s, which meets the exit time and leads
  // back to Hidden.
  frames(2);
  EXPECT_EQ(state(animator), "Hidden");
  EXPECT_TRUE(animator.isSettled());
  animator.SetBool("open", true);
  EXPECT_TRUE(animator.isSettled()) << "no transition of the state uses that parameter";
}

TEST_F(AnimatorTest, TriggerSetDuringACrossfadeWaitsForIt) {
  auto controller = AnimatorController::Builder("icon")
                        .addTrigger("go")
                        .addState("A", clipOfLength("a", 1, true))
                        .addState("B", clipOfLength("b", 1, true))
                        .addTransition("A", "B").when("go").duration(0.5f)
                        .addTransition("B", "A").when("go").duration(0.5f)
                        .build();
  Animator& animator = animatorWith(controller);
  animator.SetTrigger("go");
  // Starts the crossfade at weight 0; two more steps are needed to cover its 0.5 s.
  frames(1);
  ASSERT_TRUE(animator.IsInTransition(0));
  // The first trigger was consumed when the crossfade began, so this sets it anew. The transition
  // from B cannot use it until B has become the current state.
  animator.SetTrigger("go");
  frames(1);
  EXPECT_TRUE(animator.IsInTransition(0));
  EXPECT_EQ(state(animator), "A");
  EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).name, "B");
  EXPECT_TRUE(animator.GetBool("go"));
  frames(1);  // the crossfade ends, B takes the waiting trigger at once
  EXPECT_EQ(state(animator), "B");
  EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).name, "A");
  EXPECT_FALSE(animator.GetBool("go"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheNormalisedTimeEvenWhenConditionsHold) {
  auto controller = AnimatorController::Builder("slide")
                        .addBool("ready", true)
                        .addState("Slide", clipOfLength("slide", 1))
                        .addState("Half", clipOfLength("half", 1))
                        .addState("Done")
                        .addTransition("Slide", "Half").when("ready").exitTime(0.5f)
                        .addTransition("Half", "Done").exitTime(1)
                        .build();
  Animator& animator = animatorWith(controller);
  // The step that enters the default state also advances it, so Slide stands at 0.25 and not at 0.
  // The condition holds already, but the exit time of 0.5 does not.
  frames(1);
  EXPECT_EQ(state(animator), "Slide");
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  frames(1);
  EXPECT_EQ(state(animator), "Half");
  // Half was entered at time 0 and stands at 0.75 after these steps; one more brings it to 1.
  frames(3);
  EXPECT_EQ(state(animator), "Half");
  frames(1);
  EXPECT_EQ(state(animator), "Done");
}

TEST_F(AnimatorTest, ExitTimeIsMetByASumOfFixedSteps) {
  struct Case {
    int framesPerSecond;
    float exitTime;
    int frame;  // the step in which the transition fires
  };
  // The clip lasts one second, so the expected step is frames per second times exit time: 30 x 2 =
  // 60. The last row also needs normalised time to run on past 1 while the clip loops.
  const Case cases[] = {{60, 1, 60}, {60, 0.5f, 30}, {50, 1, 50}, {120, 1, 120}, {30, 2, 60}};
  for (const Case& c : cases) {
    auto controller = AnimatorController::Builder("merge")
                          .addState("Transform", clipOfLength("transform", 1, true))
                          .addState("Idle")
                          .addTransition("Transform", "Idle").exitTime(c.exitTime)
                          .build();
    Animator& animator = animatorWith(controller);
    // Fractions such as 1/60 have no exact binary value, so the sum of 60 steps may land slightly
    // beside 1. The transition must still fire in exactly that step, neither one earlier nor one
    // later.
    const float dt = 1.0f / static_cast<float>(c.framesPerSecond);
    frames(c.frame - 1, dt);
    EXPECT_EQ(state(animator), "Transform") << c.framesPerSecond << " fps, exit time " << c.exitTime;
    frames(1, dt);
    EXPECT_EQ(state(animator), "Idle") << c.framesPerSecond << " fps, exit time " << c.exitTime;
    // Keeps this animator from being stepped along with those of the next cases.
    animator.setEnabled(false);
  }
}

TEST_F(AnimatorTest, ExitTimeOfAStateWithoutLengthIsReachedAtOnce) {
  // A state without a clip has no length to measure time against, so even an exit time of 2 counts
  // as met in the first step.
  auto controller = AnimatorController::Builder("empty")
                        .addState("Empty")
                        .addState("Next")
                        .addTransition("Empty", "Next").exitTime(2)
                        .build();
  Animator& animator = animatorWith(controller);
  frames(1);
  EXPECT_EQ(state(animator), "Next");
}

TEST_F(AnimatorTest, StateExitRunsWhenTheTransitionOutHasFinished) {
  auto controller = AnimatorController::Builder("tile")
                        .addTrigger("1")
                        .addState("Idle").withBehaviour<Journal>()
                        .addState("Slide", clipOfLength("slide", 0.5f)).withBehaviour<Journal>().withBehaviour<DestroyParent>()
                        .addState("Gone").withBehaviour<Journal>()
                        .addTransition("Idle", "Slide").when("1")
                        .addTransition("Slide", "Gone").exitTime(1).duration(0.5f)
                        .build();
  GameObject& view = world.CreateObject("0_0");
  // The animator sits on the child, so the behaviour that destroys the parent view removes the
  // animator's own object as well.
  Animator& animator = world.CreateObject("background", &view).AddComponent<Animator>(controller);
  frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:Idle"}));
  animator.SetTrigger("1");
  frames(1);
  // This transition has no duration and ends in the step that starts it, so the exit follows
  // directly after the enter.
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:Idle", "enter:Slide", "exit:Idle"}));
  frames(2);  // Slide reaches its end: the crossfade to Gone starts
  EXPECT_TRUE(animator.IsInTransition(0));
  EXPECT_EQ(journal.back(), "enter:Gone");
  // Half of the 0.5 s crossfade is done and Slide is still fading out; destroying the view at this
  // point would cut the fade short.
  frames(1);
  EXPECT_EQ(journal.back(), "enter:Gone") << "exit waits for the end of the crossfade";
  EXPECT_FALSE(view.destroyPending());
  // Completes the crossfade, and both behaviours on Slide get their exit: one writes the journal
  // line, the other destroys the view.
  frames(1);
  EXPECT_EQ(journal.back(), "exit:Slide");
  EXPECT_EQ(state(animator), "Gone");
  world.DestroyPending();
  EXPECT_EQ(world.Find("0_0"), nullptr);
}

TEST_F(AnimatorTest, BoolConditions) {
  struct Case {
    bool open;
    bool locked;
    const char* expected;
  };
  // In the third row locked blocks the way to Open although open is set; in the fourth open itself
  // is missing.
  const Case cases[] = {
      {false, false, "Closed"}, {true, false, "Open"}, {true, true, "Closed"}, {false, true, "Closed"}};
  auto controller = AnimatorController::Builder("popup")
                        .addBool("open")
                        .addBool("locked")
                        .addState("Closed")
                        .addState("Open")
                        .addTransition("Closed", "Open").when("open").whenNot("locked")
                        .addTransition("Open", "Closed").whenNot("open")
                        .build();
  for (const Case& c : cases) {
    // The animators share one controller but keep their own bools, so the values of an earlier
    // case do not leak into this one.
    Animator& animator = animatorWith(controller);
    animator.SetBool("open", c.open);
    animator.SetBool("locked", c.locked);
    // The second step would reveal a state that flips back. With open set, Open has to stay, since
    // its way out needs open to be unset.
    frames(2);
    EXPECT_EQ(state(animator), c.expected) << "open=" << c.open << " locked=" << c.locked;
    EXPECT_EQ(animator.GetBool("open"), c.open) << "bools are not consumed";
  }
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndNeverReenterTheState) {
  auto controller = AnimatorController::Builder("ui")
                        .addBool("alarm")
                        .addTrigger("next")
                        .addState("A").withBehaviour<Journal>()
                        .addState("B").withBehaviour<Journal>()
                        .addState("Alarm").withBehaviour<Journal>()
                        .addTransition("A", "B").when("next")
                        .addAnyStateTransition("Alarm").when("alarm")
                        .build();
  Animator& animator = animatorWith(controller);
  animator.SetBool("alarm", true);
  animator.SetTrigger("next");
  // The first step enters A and takes the any-state transition ahead of the one to B. The alarm
  // bool stays set in the other two steps, so re-entering Alarm would add more lines to the
  // journal.
  frames(3);
  EXPECT_EQ(state(animator), "Alarm");
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:A", "enter:Alarm", "exit:A"}));
  EXPECT_TRUE(animator.GetBool("next"));
}

TEST_F(AnimatorTest, DisabledAnimatorIsFrozenAndContinuesWhenEnabled) {
  auto clip = std::make_shared<AnimationClip>("move");
  // The position grows by 4 a second, which is 1 for a step of 0.25 s.
  clip->curve("", AnimationClip::Property::PositionX, {{0, 0}, {1, 4}});
  auto controller = AnimatorController::Builder("hand")
                        .addTrigger("1")
                        .addState("Wait")
                        .addState("Move", clip)
                        .addTransition("Wait", "Move").when("1")
                        .build();
  Animator& animator = animatorWith(controller);
  animator.setEnabled(false);
  animator.SetTrigger("1");
  // The animator was disabled before its first step: the query already names the default state,
  // but the trigger stays unused.
  frames(3);
  EXPECT_EQ(state(animator), "Wait");
  EXPECT_TRUE(animator.GetBool("1"));
  animator.setEnabled(true);
  frames(1);
  EXPECT_EQ(state(animator), "Move");
  // Two steps after entering Move at time 0 the clip stands at 0.5 s, so x is 2. The four disabled
  // steps that follow must add nothing to it.
  frames(2);
  animator.setEnabled(false);
  frames(4);
  EXPECT_FLOAT_EQ(animator.transform().localPosition.x, 2.0f);
  animator.setEnabled(true);
  frames(1);
  EXPECT_FLOAT_EQ(animator.transform().localPosition.x, 3.0f);
}

TEST_F(AnimatorTest, PoseFollowsKeysBlendsInCrossfadesAndRestoresUnanimatedProperties) {
  auto grow = std::make_shared<AnimationClip>("grow");
  // At 0.25 s the scale is halfway from 1 to 3, which is 2; at 0.5 s it sits on the middle key and
  // at 1 s it is 2 again.
  grow->curve("", AnimationClip::Property::ScaleX, {{0, 1}, {0.5f, 3}, {1, 2}});
  grow->alpha("shape", {{0, 1}, {1, 0}});
  grow->active("mark", {{0, true}, {0.5f, false}});
  auto spin = std::make_shared<AnimationClip>("spin");
  // Two equal keys hold 90 degrees for a second, so the blended angle shows the crossfade weight
  // directly.
  spin->rotation("", {{0, 90}, {1, 90}});
  auto controller = AnimatorController::Builder("tile")
                        .addTrigger("spin")
                        .addState("Grow", grow)
                        .addState("Spin", spin)
                        .addTransition("Grow", "Spin").when("spin").duration(0.5f)
                        .build();
  // The names of the two children match the clip paths "shape" and "mark", which are looked up
  // below the object that carries the animator.
  GameObject& root = world.CreateObject("icon");
  Tint& tint = world.CreateObject("shape", &root).AddComponent<Tint>();
  GameObject& mark = world.CreateObject("mark", &root);
  Animator& animator = root.AddComponent<Animator>(controller);

  frames(1);
  EXPECT_FLOAT_EQ(root.transform().localScale.x, 2.0f);
  EXPECT_FLOAT_EQ(tint.color().a, 0.75f);
  EXPECT_TRUE(mark.activeSelf());
  frames(1);
  EXPECT_FLOAT_EQ(root.transform().localScale.x, 3.0f) << "exact key time";
  EXPECT_FALSE(mark.activeSelf()) << "the active flag steps at its key";

  animator.SetTrigger("spin");
  frames(1);  // the crossfade starts at weight 0
  frames(1);  // half way: Grow at 1.0, Spin at 0.25
  EXPECT_FLOAT_EQ(root.transform().localScale.x, 1.5f) << "Grow's 2 blended with the rest value 1";
  // Grow has no rotation curve, so its share is the rest value: 0.5 x 0 + 0.5 x 90 = 45.
  EXPECT_FLOAT_EQ(root.transform().localRotationZ, 45.0f);
  EXPECT_TRUE(mark.activeSelf()) << "the blend reached 0.5 towards the rest value (active)";
  frames(1);
  EXPECT_EQ(state(animator), "Spin");
  // Spin does not animate scale or alpha. Both return to their rest value of 1 instead of keeping
  // Grow's last pose, which would be scale 2 and alpha 0.
  EXPECT_FLOAT_EQ(root.transform().localScale.x, 1.0f);
  EXPECT_FLOAT_EQ(tint.color().a, 1.0f);
  EXPECT_FLOAT_EQ(root.transform().localRotationZ, 90.0f);
}

TEST_F(AnimatorTest, ClipEventCallsTheOperationOnTheAnimatedObject) {
  auto clip = std::make_shared<AnimationClip>("explode");
  // The event at 0 has to fire in the first step, although that step ends at 0.25 s. The two
  // events at 0.5 fall in the same step and must both arrive.
  clip->event(0, "note", {1}).event(0.5f, "bombPieces").event(0.5f, "note", {2}).setLength(1);
  auto controller = AnimatorController::Builder("icon").addState("Explode", clip).build();
  GameObject& icon = world.CreateObject("icon");
  Piece& piece = icon.AddComponent<Piece>();
  icon.AddComponent<Animator>(controller);
  frames(1);
  EXPECT_EQ(piece.values, (std::vector<int>{1}));
  frames(1);
  EXPECT_EQ(piece.bombs, 1);
  EXPECT_EQ(piece.values, (std::vector<int>{1, 2}));
  // Time runs on to 1.5 s, past the end of the one-second clip.
  frames(4);
  EXPECT_EQ(piece.bombs, 1) << "a clip that does not loop fires each event once";
}

TEST_F(AnimatorTest, FailingClipEventIsLoggedAndTheFrameGoesOn) {
  auto clip = std::make_shared<AnimationClip>("broken");
  // The working event comes last of three at the same time, so bombs reaches 1 only if the two
  // failures before it do not stop the rest.
  clip->event(0.25f, "missingOperation").event(0.25f, "note", {"not an int"}).event(0.25f, "bombPieces").setLength(0.5f);
  auto controller = AnimatorController::Builder("icon")
                        .addState("Broken", clip)
                        .addState("After")
                        .addTransition("Broken", "After").exitTime(1)
                        .build();
  GameObject& icon = world.CreateObject("icon");
  Piece& piece = icon.AddComponent<Piece>();
  Animator& animator = icon.AddComponent<Animator>(controller);
  Debug::Capture capture;
  // The first step fires the events at 0.25 s; the second reaches the end at 0.5 s and leaves the
  // state in spite of the failures.
  frames(2);
  EXPECT_TRUE(capture.contains("error: AnimationEvent 'missingOperation' of clip 'broken' on 'icon' failed: "
                               "Object reference not set to an instance of an object"));
  EXPECT_TRUE(capture.contains("AnimationEvent 'note'"));
  EXPECT_EQ(piece.bombs, 1);
  EXPECT_EQ(state(animator), "After");
}

TEST(AnimationEventTest, MissingOperationRaisesNullReferenceError) {
  World world;
  GameObject& plain = world.CreateObject("plain");
  // A component without named operations must be passed over in the search and not be taken for a
  // handler.
  plain.AddComponent<Tint>();
  const engine::AnimationEvent event{0, "bombPieces", {}};
  EXPECT_THROW(event.fire(plain), engine::NullReferenceError);
  // The same event object now finds its operation, so the lookup happens when it fires and not
  // when it is built.
  plain.AddComponent<Piece>();
  EXPECT_NO_THROW(event.fire(plain));
}

TEST_F(AnimatorTest, MissingPathsAndUnknownParametersAreLoggedNotFatal) {
  auto clip = std::make_shared<AnimationClip>("fade");
  // Two of the curves have nothing to write to: the path leads to no object, and the object itself
  // has no colour. The position curve between them must still run.
  clip->alpha("Canvas/Label", {{0, 0}, {1, 1}}).curve("", AnimationClip::Property::PositionY, {{0, 0}, {1, 1}});
  clip->alpha("", {{0, 0}, {1, 1}});
  auto controller = AnimatorController::Builder("label").addTrigger("show").addState("Fade", clip).build();
  // Starts before the animator is added, so that messages raised while it is being set up are
  // caught as well as those from its steps.
  Debug::Capture capture;
  Animator& animator = animatorWith(controller);
  animator.SetBool("show", true);
  animator.SetTrigger("hide");
  EXPECT_FALSE(animator.GetBool("hide"));
  animator.GetCurrentAnimatorStateInfo(1);
  frames(2);
  EXPECT_FLOAT_EQ(animator.transform().localPosition.y, 0.5f);
  for (const char* line : {"no object at path 'Canvas/Label'", "'icon' has no colour to animate",
                           "SetBool: parameter 'show' is a trigger", "parameter 'hide' does not exist",
                           "invalid layer index 1"}) {
    EXPECT_TRUE(capture.contains(line)) << line;
  }
}

TEST_F(AnimatorTest, ControllerChangedByItsOwnEventTakesEffectAfterTheStep) {
  // Replaces the controller from a clip event, that is, in the middle of a step that is still
  // working through the old one. This is why the change has to wait until the step is over.
  class Swapper : public Component, public engine::NamedOperations {
   public:
    std::shared_ptr<const AnimatorController> replacement;
    void swap() { GetComponent<Animator>()->setController(replacement); }
    const HandlerTable& handlers() const override {
      static const HandlerTable table = HandlerTable::For<Swapper>().on("swap", &Swapper::swap);
      return table;
    }
  };
  auto clip = std::make_shared<AnimationClip>("swap");
  clip->event(0, "swap").setLength(1);
  auto first = AnimatorController::Builder("first").addState("Swap", clip).build();
  auto second = AnimatorController::Builder("second").addBool("flag", true).addState("Other").build();
  GameObject& object = world.CreateObject("object");
  object.AddComponent<Swapper>().replacement = second;
  Animator& animator = object.AddComponent<Animator>(first);
  frames(1);
  // One step is enough: the new controller already reports its default state and the default value
  // of its bool.
  EXPECT_EQ(animator.controller(), second);
  EXPECT_EQ(state(animator), "Other");
  EXPECT_TRUE(animator.GetBool("flag"));
}

class Throwing : public StateMachineBehaviour {
 public:
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { throw std::runtime_error("view broke"); }
};

TEST_F(AnimatorTest, ThrowingBehaviourIsLoggedAndTheOtherAnimatorsStillStep) {
  auto faulty = AnimatorController::Builder("faulty")
                    .addState("A", clipOfLength("a", 0.25f)).withBehaviour<Throwing>()
                    .addState("B")
                    .addTransition("A", "B").exitTime(1)
                    .build();
  auto healthy = AnimatorController::Builder("healthy")
                     .addState("A", clipOfLength("a", 0.25f))
                     .addState("B")
                     .addTransition("A", "B").exitTime(1)
                     .build();
  // The faulty animator is created first, and the other one must still get its turn in the same
  // step.
  Animator& first = animatorWith(faulty);
  Animator& second = animatorWith(healthy);
  Debug::Capture capture;
  frames(1);
  EXPECT_TRUE(capture.contains("error: engine::Animator on 'icon' failed in its step: view broke"));
  // The state had already changed when the exit callback threw, so the failure does not leave the
  // animator in A.
  EXPECT_EQ(state(first), "B");
  EXPECT_EQ(state(second), "B");
  frames(1);
  EXPECT_EQ(state(first), "B") << "the animator goes on after the failure";
}

TEST_F(AnimatorTest, DestroyedTargetIsSkipped) {
  auto clip = std::make_shared<AnimationClip>("pulse", true);
  clip->scale("label", {{0, {1, 1, 1}}, {1, {2, 2, 2}}}).curve("", AnimationClip::Property::PositionX, {{0, 0}, {1, 1}});
  auto controller = AnimatorController::Builder("pulse").addState("Pulse", clip).build();
  GameObject& root = world.CreateObject("root");
  GameObject& label = world.CreateObject("label", &root);
  Animator& animator = root.AddComponent<Animator>(controller);
  frames(1);
  // After DestroyPending() the object is gone, so the label reference must not be used any more
  // and the scale curve has lost its target.
  world.Destroy(label);
  world.DestroyPending();
  frames(1);
  // Each of the two steps adds 0.25: the position curve goes on although another curve of the same
  // clip has no target.
  EXPECT_FLOAT_EQ(animator.transform().localPosition.x, 0.5f);
}

TEST(AnimatorControllerBuilderTest, RejectsBrokenAssets) {
  using Build = std::function<void()>;
  struct Case {
    const char* fault;
    Build build;
  };
  // State names belong to one layer, so A of the base layer is unknown inside 'popup'. Starting a
  // layer also ends the current transition, which leaves a later when() nothing to attach to. In
  // the last row the popup layer finds its parameter declared as a trigger, and its way out of
  // Shown would have to wait for that trigger to be unset, which the builder refuses.
  const Case cases[] = {
      {"no states", [] { AnimatorController::Builder("c").build(); }},
      {"unknown state 'B'", [] { AnimatorController::Builder("c").addState("A").addTransition("A", "B").exitTime(1).build(); }},
      {"unknown parameter 'x'", [] { AnimatorController::Builder("c").addState("A").addAnyStateTransition("A").when("x").build(); }},
      {"neither conditions nor an exit time", [] { AnimatorController::Builder("c").addState("A").addTransition("A", "A").build(); }},
      {"waits for trigger 't' to be unset",
       [] { AnimatorController::Builder("c").addTrigger("t").addState("A").addTransition("A", "A").whenNot("t").build(); }},
      {"state 'A' declared twice", [] { AnimatorController::Builder("c").addState("A").addState("A").build(); }},
      {"unknown state 'Z'", [] { AnimatorController::Builder("c").addState("A").defaultState("Z").build(); }},
      {"layer 'popup': no states", [] { AnimatorController::Builder("c").addState("A").addLayer("popup").build(); }},
      {"layer 'popup' declared twice",
       [] { AnimatorController::Builder("c").addState("A").addLayer("popup").addState("B").addLayer("popup").addState("B").build(); }},
      {"layer 'popup': unknown state 'A'",
       [] { AnimatorController::Builder("c").addState("A").addLayer("popup").addState("B").addTransition("B", "A").exitTime(1).build(); }},
      {"when before any transition",
       [] { AnimatorController::Builder("c").addBool("b").addState("A").addTransition("A", "A").exitTime(1).addLayer("popup").when("b").build(); }},
      {"layer 'p': transition Shown -> Hiding waits for trigger 'p' to be unset",
       [] { AnimatorController::Builder("c").addTrigger("p").addState("A").addPopupLayer("p", nullptr, nullptr).build(); }},
  };
  for (const Case& c : cases) {
    try {
      // The whole builder chain runs inside the try, so it does not matter which of its calls
      // throws. An exception of another type is not caught here and ends the test as failed.
      c.build();
      ADD_FAILURE() << "accepted: " << c.fault;
    } catch (const std::invalid_argument& e) {
      // The fault text is a part of the message and not the whole of it, so the row pins down the
      // reason and leaves the wording around it free.
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
}

}  // namespace
