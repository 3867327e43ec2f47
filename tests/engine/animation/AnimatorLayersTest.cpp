/*
 * Steps an Animator with several layers by hand and checks states, pose, callbacks and log in
 * between. A test builds a controller, puts an Animator on the ui object, sets bools or triggers
 * and calls frames(), which runs the animation step; the new state and pose are read after that.
 * The clips address the children of ui by name, so the object names in the fixture and the paths
 * in the clips have to agree. The journal behaviour writes through a static pointer that the
 * fixture sets before a test and clears after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/FrameSystems.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorStateInfo;
using engine::Component;
using engine::Debug;
using engine::GameObject;
using engine::HandlerTable;
using engine::StateMachineBehaviour;
using engine::World;

// Grows the popup from nothing over half a second and switches it on.
std::shared_ptr<const AnimationClip> showClip(const std::string& path) {
  auto clip = std::make_shared<AnimationClip>(path + "Show");
  // No length is set, so the last key ends the clip. Values between keys are linear: one 0.25 s
  // step into the clip gives scale 0.5.
  clip->curve(path, AnimationClip::Property::ScaleX, {{0, 0}, {0.5f, 1}});
  clip->active(path, {{0, true}});
  return clip;
}

// Shrinks the popup over half a second and switches it off at the end.
std::shared_ptr<const AnimationClip> hideClip(const std::string& path) {
  auto clip = std::make_shared<AnimationClip>(path + "Hide");
  clip->curve(path, AnimationClip::Property::ScaleX, {{0, 1}, {0.5f, 0}});
  // The key at 0 keeps the popup switched on while it shrinks. The false key shares its time with
  // the last scale key, so the object goes off at scale 0 and not before.
  clip->active(path, {{0, true}, {0.5f, false}});
  return clip;
}

// Writes "<layer>:enter:<state>" and "<layer>:exit:<state>".
class LayerJournal : public StateMachineBehaviour {
 public:
  // The builder creates behaviours from their type alone, so a test has no instance to hand its
  // journal to. The callbacks use this pointer unchecked: it must be set before a step enters or
  // leaves a state.
  static std::vector<std::string>* lines;
  void OnStateEnter(Animator&, const AnimatorStateInfo& state, int layer) override {
    lines->push_back(std::to_string(layer) + ":enter:" + std::string(state.name));
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& state, int layer) override {
    lines->push_back(std::to_string(layer) + ":exit:" + std::string(state.name));
  }
};
std::vector<std::string>* LayerJournal::lines = nullptr;

class Chime : public Component, public engine::NamedOperations {
 public:
  int rings = 0;
  void ring() { ++rings; }
  const HandlerTable& handlers() const override {
    // Built on the first call and then shared by all instances. The key is the name by which the
    // clip event finds the operation, so the two must match.
    static const HandlerTable table = HandlerTable::For<Chime>().on("ring", &Chime::ring);
    return table;
  }
};

// An interface object with two popups below it, both laid out visible so that the hidden
// pose has to come from the animator.
class AnimatorLayersTest : public ::testing::Test {
 protected:
  void SetUp() override { LayerJournal::lines = &journal; }
  void TearDown() override { LayerJournal::lines = nullptr; }

  Animator& interfaceWith(std::shared_ptr<const AnimatorController> controller) {
    return ui.AddComponent<Animator>(std::move(controller));
  }
  // A quarter of a second is exact in binary, so sums of steps hit key times such as 0.5 exactly.
  // The step that takes a transition leaves the new state at time 0, so a popup clip ends two
  // steps after the one that starts it.
  void frames(int count, float dt = 0.25f) {
    for (int i = 0; i < count; ++i) engine::stepAnimation(world, dt);
  }
  // Looks the layer up by name, so tests do not depend on layer numbers. An unknown name gives
  // index -1, which the state query logs as invalid.
  static std::string state(const Animator& animator, std::string_view layer) {
    return std::string(animator.GetCurrentAnimatorStateInfo(animator.GetLayerIndex(layer)).name);
  }

  // Members are built in this order and destroyed in reverse: the scope and the objects need the
  // world, and ui must exist before it becomes the parent of the popups.
  World world;
  World::Scope scope{world};
  GameObject& ui = world.CreateObject("ui");
  GameObject& settings = world.CreateObject("settings", &ui);
  GameObject& language = world.CreateObject("language", &ui);
  std::vector<std::string> journal;
};

// A window sleeps while its interface animator is settled; a popup that opens or closes must
// keep it awake until the popup stands still.
TEST_F(AnimatorLayersTest, SettledOnlyWhileEveryPopupStandsStill) {
  // Idle has no transitions and no clip, so whether the animator is settled depends on the two
  // popup layers alone.
  auto controller = AnimatorController::Builder("ui")
                        .addState("Idle")
                        .addPopupLayer("settingsPopUp", showClip("settings"), hideClip("settings"))
                        .addPopupLayer("languagePopUp", showClip("language"), hideClip("language"))
                        .build();
  Animator& animator = interfaceWith(controller);
  frames(1);
  EXPECT_TRUE(animator.isSettled()) << "both popups hidden";
  animator.SetBool("settingsPopUp", true);
  // No step has run since the bool changed. A condition that holds must be enough to end the rest,
  // or a sleeping window would not run the step that opens the popup.
  EXPECT_FALSE(animator.isSettled());
  frames(1);
  EXPECT_FALSE(animator.isSettled()) << "the show clip plays";
  frames(2);
  EXPECT_EQ(state(animator, "settingsPopUp"), "Shown");
  EXPECT_TRUE(animator.isSettled()) << "shown, at the end of its clip";
  animator.SetBool("settingsPopUp", false);
  frames(1);
  EXPECT_FALSE(animator.isSettled()) << "hiding, the way to Hidden still ahead";
  frames(3);
  EXPECT_EQ(state(animator, "settingsPopUp"), "Hidden");
  EXPECT_TRUE(animator.isSettled());
}

TEST_F(AnimatorLayersTest, PopupLayersShowAndHideIndependently) {
  auto controller = AnimatorController::Builder("ui")
                        .addBool("pausePopUp")
                        .addState("Idle")
                        .addPopupLayer("settingsPopUp", showClip("settings"), hideClip("settings"))
                        .addPopupLayer("languagePopUp", showClip("language"), hideClip("language"))
                        .build();
  Animator& animator = interfaceWith(controller);
  frames(1);
  EXPECT_EQ(state(animator, "settingsPopUp"), "Hidden");
  EXPECT_FALSE(settings.activeSelf()) << "the hidden pose holds at once, the hide clip does not play";
  EXPECT_FLOAT_EQ(settings.transform().localScale.x, 0.0f);

  animator.SetBool("settingsPopUp", true);
  frames(1);
  // The popups open one step apart, so their clips are out of phase: after the next step settings
  // is at 0.25 s with scale 0.5, while language has just started at scale 0.
  animator.SetBool("languagePopUp", true);
  frames(1);
  EXPECT_EQ(state(animator, "settingsPopUp"), "Shown");
  EXPECT_EQ(state(animator, "languagePopUp"), "Shown");
  EXPECT_TRUE(settings.activeSelf());
  EXPECT_FLOAT_EQ(settings.transform().localScale.x, 0.5f);
  EXPECT_FLOAT_EQ(language.transform().localScale.x, 0.0f);

  // Settings runs to 0.75 s, past the end of its clip, and holds scale 1; language reaches exactly
  // 0.5 s.
  frames(2);
  animator.SetBool("settingsPopUp", false);
  frames(1);
  EXPECT_EQ(state(animator, "settingsPopUp"), "Hiding");
  EXPECT_FLOAT_EQ(settings.transform().localScale.x, 1.0f);
  frames(2);
  EXPECT_EQ(state(animator, "settingsPopUp"), "Hidden");
  EXPECT_FALSE(settings.activeSelf());
  EXPECT_EQ(state(animator, "languagePopUp"), "Shown") << "closing one popup leaves the other open";
  EXPECT_TRUE(language.activeSelf());
  EXPECT_FLOAT_EQ(language.transform().localScale.x, 1.0f);
  EXPECT_EQ(state(animator, "Base Layer"), "Idle");
}

TEST_F(AnimatorLayersTest, ReopeningWhileHidingPlaysTheShowClipFromItsStart) {
  auto controller = AnimatorController::Builder("ui")
                        .addState("Idle")
                        .addPopupLayer("settingsPopUp", showClip("settings"), hideClip("settings"))
                        .build();
  Animator& animator = interfaceWith(controller);
  // Set before the first step. That step enters Hidden and goes straight on to Shown at time 0, so
  // three steps bring the show clip to 0.5 s.
  animator.SetBool("settingsPopUp", true);
  frames(3);
  animator.SetBool("settingsPopUp", false);
  frames(2);
  ASSERT_EQ(state(animator, "settingsPopUp"), "Hiding");
  animator.SetBool("settingsPopUp", true);
  frames(1);
  EXPECT_EQ(state(animator, "settingsPopUp"), "Shown");
  // Index 1 is the popup layer, as the base layer is 0. The show clip is not entered part way to
  // match the current size: the scale drops from 0.5 to 0.
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(1).normalizedTime, 0.0f);
  EXPECT_FLOAT_EQ(settings.transform().localScale.x, 0.0f);
}

TEST_F(AnimatorLayersTest, PopupLayerWithoutClipsSwitchesWithoutAnimation) {
  auto controller = AnimatorController::Builder("ui")
                        .addBool("settingsPopUp", true)  // declared by the author: the layer uses it
                        .addState("Idle")
                        .addPopupLayer("settingsPopUp", nullptr, nullptr)
                        .build();
  // The popup layer takes over the bool declared above; a second one of the same name would make
  // this 2.
  ASSERT_EQ(controller->parameters().size(), 1u);
  Animator& animator = interfaceWith(controller);
  frames(1);
  EXPECT_EQ(state(animator, "settingsPopUp"), "Shown") << "the bool's default opens the popup";
  animator.SetBool("settingsPopUp", false);
  // Without a clip Hiding has no length, so its exit time is met at once and two steps are enough
  // to pass through it.
  frames(2);
  EXPECT_EQ(state(animator, "settingsPopUp"), "Hidden");
}

// The notification layer shows a hint only while its popup is open; the badge layer above
// it pulses on the level hint alone.
TEST_F(AnimatorLayersTest, TriggerGoesToTheFirstLayerThatCanUseIt) {
  struct Case {
    bool popupOpen;
    const char* notification;
    const char* badge;
  };
  // In the first row both conditions of the notification layer hold, so it takes the trigger and
  // the badge layer finds none. In the second the closed popup blocks that layer, and the trigger
  // is still set when the badge layer gets its turn.
  const Case cases[] = {{true, "LevelHint", "Off"}, {false, "Hidden", "Pulse"}};
  auto controller = AnimatorController::Builder("ui")
                        .addBool("notificationPopUp")
                        .addTrigger("levelNotif")
                        .addState("Idle")
                        .addLayer("notification")
                        .addState("Hidden")
                        .addState("LevelHint")
                        .addTransition("Hidden", "LevelHint").when("notificationPopUp").when("levelNotif")
                        .addLayer("badge")
                        .addState("Off")
                        .addState("Pulse")
                        .addTransition("Off", "Pulse").when("levelNotif")
                        .build();
  for (const Case& c : cases) {
    Animator& animator = world.CreateObject("hud").AddComponent<Animator>(controller);
    animator.SetBool("notificationPopUp", c.popupOpen);
    animator.SetTrigger("levelNotif");
    frames(1);
    EXPECT_EQ(state(animator, "notification"), c.notification) << "popup open: " << c.popupOpen;
    EXPECT_EQ(state(animator, "badge"), c.badge) << "popup open: " << c.popupOpen;
    EXPECT_FALSE(animator.GetBool("levelNotif")) << "one transition consumed the trigger";
    // For the second case this supplies the condition that was missing, but the badge layer has
    // used up the trigger, so the notification stays Hidden.
    animator.SetBool("notificationPopUp", true);
    frames(1);
    EXPECT_EQ(state(animator, "notification"), c.notification) << "the consumed trigger does not fire again";
    // frames() steps the whole world, so the finished animator is switched off before the next
    // case.
    animator.setEnabled(false);
  }
}

TEST_F(AnimatorLayersTest, BehavioursLearnTheirLayerAndEventsOfEveryLayerReachTheObject) {
  auto ring = std::make_shared<AnimationClip>("ring");
  ring->event(0.25f, "ring").setLength(0.5f);
  auto controller = AnimatorController::Builder("ui")
                        .addTrigger("ring")
                        .addState("Idle").withBehaviour<LayerJournal>()
                        .addLayer("bell")
                        .addState("Idle").withBehaviour<LayerJournal>()
                        .addState("Ring", ring).withBehaviour<LayerJournal>()
                        .addTransition("Idle", "Ring").when("ring")
                        .addTransition("Ring", "Idle").exitTime(1)
                        .build();
  Chime& chime = ui.AddComponent<Chime>();
  Animator& animator = interfaceWith(controller);
  frames(1);
  animator.SetTrigger("ring");
  // The first step enters Ring at time 0, the second reaches 0.25 s and fires the event, the third
  // reaches 0.5 s and returns to Idle.
  frames(3);
  EXPECT_EQ(chime.rings, 1);
  // The new state is entered before the old one is left, hence enter:Ring ahead of exit:Idle. The
  // layer number tells the two Idle states apart.
  EXPECT_EQ(journal, (std::vector<std::string>{"0:enter:Idle", "1:enter:Idle", "1:enter:Ring", "1:exit:Idle",
                                               "1:enter:Idle", "1:exit:Ring"}));
}

TEST_F(AnimatorLayersTest, DisabledAnimatorKeepsEveryLayerWhereItWas) {
  auto slide = std::make_shared<AnimationClip>("slide");
  slide->curve("language", AnimationClip::Property::PositionX, {{0, 0}, {1, 4}});
  auto controller = AnimatorController::Builder("ui")
                        .addTrigger("go")
                        .addBool("settingsPopUp")
                        .addState("Idle")
                        .addState("Slide", slide)
                        .addTransition("Idle", "Slide").when("go")
                        .addPopupLayer("settingsPopUp", showClip("settings"), hideClip("settings"))
                        .build();
  Animator& animator = interfaceWith(controller);
  animator.SetTrigger("go");
  animator.SetBool("settingsPopUp", true);
  // The first step takes both transitions, as they lie in different layers. The second moves both
  // clips to 0.25 s, which gives x = 1 and scale 0.5.
  frames(2);
  animator.setEnabled(false);
  animator.SetBool("settingsPopUp", false);
  frames(4);
  EXPECT_EQ(state(animator, "settingsPopUp"), "Shown");
  EXPECT_FLOAT_EQ(settings.transform().localScale.x, 0.5f);
  EXPECT_FLOAT_EQ(language.transform().localPosition.x, 1.0f);
  animator.setEnabled(true);
  // The slide goes on from 0.25 s to 0.5 s, so x is 2. Had the four disabled steps counted, it
  // would have run to its end at 4.
  frames(1);
  EXPECT_EQ(state(animator, "settingsPopUp"), "Hiding") << "the change made while disabled applies now";
  EXPECT_FLOAT_EQ(language.transform().localPosition.x, 2.0f);
}

TEST_F(AnimatorLayersTest, HigherLayerWinsOnAPropertyBothAnimate) {
  auto low = std::make_shared<AnimationClip>("low");
  low->curve("settings", AnimationClip::Property::PositionX, {{0, 1}});
  low->curve("language", AnimationClip::Property::PositionX, {{0, 1}});
  auto high = std::make_shared<AnimationClip>("high");
  high->curve("settings", AnimationClip::Property::PositionX, {{0, 2}});
  auto controller = AnimatorController::Builder("ui")
                        .addState("Low", low)
                        .addLayer("top")
                        .addState("High", high)
                        .build();
  interfaceWith(controller);
  frames(1);
  // The layers are neither added nor averaged, which would give 3 or 1.5.
  EXPECT_FLOAT_EQ(settings.transform().localPosition.x, 2.0f);
  EXPECT_FLOAT_EQ(language.transform().localPosition.x, 1.0f) << "the top layer leaves what it does not animate";
}

TEST_F(AnimatorLayersTest, LayerQueriesAndUnknownLayersAreLogged) {
  auto controller = AnimatorController::Builder("ui")
                        .addState("Idle")
                        .addPopupLayer("settingsPopUp", nullptr, nullptr)
                        .build();
  Animator& animator = interfaceWith(controller);
  Debug::Capture capture;
  EXPECT_EQ(animator.layerCount(), 2);
  EXPECT_EQ(animator.GetLayerName(1), "settingsPopUp");
  EXPECT_EQ(animator.GetLayerName(2), "");
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().name, "Idle") << "layer 0 is the default";
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(1).name, "Hidden") << "the default state before the first step";
  EXPECT_EQ(animator.GetLayerIndex("shopPopUp"), -1);
  // An invalid index still returns an info object, one that does not match Idle, and the query is
  // logged instead of throwing.
  EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo(-1).IsName("Idle"));
  EXPECT_FALSE(animator.IsInTransition(2));
  EXPECT_TRUE(capture.contains("GetLayerIndex: layer 'shopPopUp' does not exist"));
  EXPECT_TRUE(capture.contains("GetCurrentAnimatorStateInfo: invalid layer index -1"));
  EXPECT_TRUE(capture.contains("IsInTransition: invalid layer index 2"));
}

}  // namespace
