/*
 * Drives the touch system with made-up pointer events and checks the callbacks, finger states,
 * filters and GUI clicks that come out. Pointer calls only queue input; nothing is reported until
 * frame() steps the world, so each test feeds events first and then steps. The fixture writes
 * callbacks and button clicks into one list of events, and keeps a copy of the finger for each
 * finger callback so that its age and tap flag can be read later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/log/Debug.h"
#include "engine/core/FrameSystems.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Toggle.h"
#include "engine/input/Touch.h"
#include "engine/core/World.h"

namespace {

using engine::Finger;
using engine::FingerFilter;
using engine::GameObject;
using engine::Screen;
using engine::Touch;
using engine::Vector2;
using engine::World;

// A world with a camera at the origin (96 px per unit on the default screen) and a canvas
// holding one 100 x 100 button at the top left corner; every finger callback is recorded.
class TouchTest : public ::testing::Test {
 protected:
  TouchTest() : touch(Touch::of(world)) {
    world.CreateObject("Main Camera").AddComponent<engine::Camera>();
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& buttonObject = world.CreateObject("Pause", &canvas);
    auto& rect = buttonObject.AddComponent<engine::RectTransform>();
    rect.setAnchors({0, 0}, {0, 0});
    rect.setPivot({0, 0});
    buttonObject.AddComponent<engine::Image>();
    button = &buttonObject.AddComponent<engine::Button>();
    button->onClick().add([this] { events.push_back("click"); });
    record(touch.onFingerDown(), "down");
    record(touch.onFingerUpdate(), "update");
    record(touch.onFingerTap(), "tap");
    record(touch.onFingerUp(), "up");
  }
  // The screen size is static and outlives the fixture, so a test that changes it would otherwise
  // alter the pixel positions in the tests after it.
  void TearDown() override { Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  void record(Touch::Callbacks& callbacks, std::string name) {
    callbacks.add([this, name](const Finger& f) {
      events.push_back(name + " " + std::to_string(f.index));
      // A copy, because the test reads the finger after the callback has returned and its state
      // may have moved on by then.
      fingers.push_back(f);
    });
  }
  void frame(float dt) { engine::stepTouch(world, dt); }
  // The finger of the last callback with that name.
  const Finger* last(const std::string& name) const {
    // Walks back to the newest matching event, then finds its finger. Clicks have an event but no
    // finger, so they are left out of the count: in {"down 0", "click", "tap 0"} the tap is event
    // 2 but finger 1. Returns null if no callback has that name.
    for (std::size_t i = events.size(); i-- > 0;) {
      if (events[i].starts_with(name + " ")) {
        std::size_t k = 0;
        for (std::size_t j = 0; j < i; ++j) k += events[j] != "click";
        return &fingers[k];
      }
    }
    return nullptr;
  }

  // Must stay declared before touch, which is initialised from it; members are initialised in the
  // order of declaration.
  World world;
  Touch& touch;
  engine::Button* button = nullptr;
  // A test that empties this list and then calls last() must empty fingers too, or the two no
  // longer match.
  std::vector<std::string> events;
  std::vector<Finger> fingers;
};

TEST_F(TouchTest, CallbacksComeInFrameOrder) {
  touch.pointerDown(0, {300, 500});
  frame(0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"down 0", "update 0"}));
  frame(0.1f);
  touch.pointerDown(1, {300, 700});
  touch.pointerUp(0, {300, 500});
  frame(0.1f);
  // Within a frame, downs and ups are reported in the order they were fed, and updates follow for
  // the fingers still on screen. So finger 1 goes down before finger 0 comes up, and finger 0 gets
  // no update in its last frame.
  EXPECT_EQ(events, (std::vector<std::string>{"down 0", "update 0", "update 0", "down 1", "tap 0", "up 0", "update 1"}));
  ASSERT_EQ(touch.GetFingers().size(), 1u);
  EXPECT_EQ(touch.GetFingers().front()->index, 1);
}

TEST_F(TouchTest, AgeAtTheDragAndTapThresholds) {
  touch.pointerDown(0, {300, 500});
  std::vector<float> ages;
  touch.onFingerUpdate().add([&](const Finger& f) { ages.push_back(f.age); });
  // A finger has age 0 in the frame it goes down, so three steps give 0, 0.05 and 0.1. Doubling
  // 0.05f gives exactly 0.1f, which makes the exact comparison sound.
  for (int i = 0; i < 3; ++i) frame(0.05f);
  // The drag component starts a drag only above 0.1 s: at the third frame the age is exactly 0.1.
  EXPECT_EQ(ages, (std::vector<float>{0, 0.05f, 0.1f}));
  EXPECT_FALSE(ages.back() > 0.1f);

  touch.pointerDown(1, {300, 600});
  frame(0.05f);
  touch.pointerUp(1, {300, 600});
  frame(0.05f);
  ASSERT_NE(last("tap"), nullptr);
  // Finger 1 went down in one frame at age 0 and came up in the next, one step of 0.05 s later.
  EXPECT_EQ(last("tap")->age, 0.05f);
  EXPECT_TRUE(last("tap")->tap);
}

TEST_F(TouchTest, TapsAreShortAndStill) {
  struct Case {
    const char* what;
    int height;
    int frames;  // of 0.125 s between down and up: the age at the up
    float moved;
    bool tap;
  };
  // The time limit is inclusive: 2 x 0.125 = 0.25 s still taps, 0.375 s does not. So is the
  // distance limit, which grows with the screen height: 30 px at 960 becomes 60 px at 1920. Steps
  // of 0.125 s are exact in binary, so the ages can be compared with ==.
  const Case cases[] = {
      {"down and up in one frame", 960, 0, 0, true},
      {"held exactly the tap time", 960, 2, 0, true},
      {"held longer", 960, 3, 0, false},
      {"moved the limit", 960, 1, 30, true},
      {"moved farther", 960, 1, 31, false},
      {"taller screens allow more", 1920, 1, 60, true},
      {"but not twice as much", 1920, 1, 61, false},
  };
  for (const Case& c : cases) {
    // Keeps the proportions of the screen: a height of 1920 gives a width of 540 * 1920 / 960 =
    // 1080.
    Screen::setSize(540 * c.height / 960, c.height);
    events.clear();
    fingers.clear();
    touch.pointerDown(3, {200, 500});
    // With zero frames the down, the move and the up all wait for the single step below and are
    // handled together.
    for (int i = 0; i < c.frames; ++i) frame(0.125f);
    touch.pointerMove(3, {200 + c.moved, 500});
    touch.pointerUp(3, {200, 500});  // back where it started: the farthest point counts
    frame(0.125f);
    EXPECT_EQ(last("tap") != nullptr, c.tap) << c.what;
    ASSERT_NE(last("up"), nullptr);
    EXPECT_EQ(last("up")->tap, c.tap) << c.what;
    EXPECT_EQ(last("up")->age, 0.125f * static_cast<float>(c.frames)) << c.what;
  }
}

TEST_F(TouchTest, OverGuiFlagsAndTheFingersOnScreenFilters) {
  touch.pointerDown(0, {50, 50});    // on the button
  touch.pointerDown(1, {300, 500});  // on the board
  frame(0.02f);
  // Leaving the button clears isOverGui, while startedOverGui stays as it was at the press.
  touch.pointerMove(0, {300, 300});
  frame(0.02f);
  const auto all = touch.GetFingers();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(all[0]->startedOverGui);
  EXPECT_FALSE(all[0]->isOverGui);
  EXPECT_FALSE(all[1]->startedOverGui);

  struct Case {
    FingerFilter filter;
    std::vector<int> indexes;
  };
  // The filter values are: leave out fingers that went down over the GUI, leave out fingers over
  // it now, and the exact number required, with 0 for any number. The number is compared after the
  // leaving out, so {true, true, 1} accepts finger 1 alone.
  const Case cases[] = {
      {{}, {0, 1}},
      {{true, false, 0}, {1}},
      {{true, true, 1}, {1}},
      {{false, false, 1}, {}},  // two fingers where exactly one is required
      {{false, false, 2}, {0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<int> indexes;
    for (const Finger* f : touch.GetFingers(c.filter)) indexes.push_back(f->index);
    EXPECT_EQ(indexes, c.indexes);
  }
  touch.pointerMove(1, {50, 60});
  frame(0.02f);
  EXPECT_TRUE(touch.GetFingers()[1]->isOverGui);
  // Finger 1 is now over the button and finger 0 has left it, so a filter on the present position
  // keeps finger 0 although its press began on the GUI.
  const auto notOverGui = touch.GetFingers({false, true, 0});
  ASSERT_EQ(notOverGui.size(), 1u);
  EXPECT_EQ(notOverGui.front()->index, 0);
}

TEST_F(TouchTest, WorldPositionComesFromTheCurrentCamera) {
  // The camera looks at the screen centre, (270, 480). 96 px to the right is one unit in x, and
  // 192 px down is minus two in y, since screen y grows downwards and world y upwards.
  touch.pointerDown(0, {270 + 96, 480 + 192});
  frame(0.02f);
  const Finger* f = touch.GetFingers().front();
  EXPECT_TRUE(f->hasWorldPosition);
  EXPECT_FLOAT_EQ(f->worldPosition.x, 1);
  EXPECT_FLOAT_EQ(f->worldPosition.y, -2);
  // Without an active camera the finger is still tracked, but its world position is marked as
  // absent.
  world.Find("Main Camera")->SetActive(false);
  frame(0.02f);
  EXPECT_FALSE(touch.GetFingers().front()->hasWorldPosition);
}

TEST_F(TouchTest, AButtonIsClickedByAPressThatStartsAndEndsOnIt) {
  struct Case {
    const char* what;
    Vector2 down, up;
    int heldFrames;
    bool click;
  };
  // Only the two end points decide. The last case is held for 10 x 0.05 = 0.5 s, too long for a
  // tap, and still clicks.
  const Case cases[] = {
      {"tap on it", {50, 50}, {55, 60}, 1, true},
      {"down elsewhere", {300, 500}, {50, 50}, 1, false},
      {"up elsewhere", {50, 50}, {50, 300}, 1, false},
      {"held beyond the tap time", {50, 50}, {50, 50}, 10, true},
  };
  for (const Case& c : cases) {
    events.clear();
    touch.pointerDown(0, c.down);
    for (int i = 0; i < c.heldFrames; ++i) frame(0.05f);
    touch.pointerUp(0, c.up);
    frame(0.05f);
    // Counts clicks alone, as the list also holds the finger callbacks of the same press.
    EXPECT_EQ(std::count(events.begin(), events.end(), "click"), c.click ? 1 : 0) << c.what;
  }
  button->setInteractable(false);
  events.clear();
  touch.pointerDown(0, {50, 50});
  frame(0.05f);
  touch.pointerUp(0, {50, 50});
  frame(0.05f);
  EXPECT_EQ(std::count(events.begin(), events.end(), "click"), 0);
}

TEST_F(TouchTest, ATapOnAToggleFlipsIt) {
  GameObject& object = world.CreateObject("Sound", world.Find("Canvas"));
  auto& rect = object.AddComponent<engine::RectTransform>();
  // Anchor and pivot at the top right corner put the toggle there, where (500, 50) hits it and
  // misses the Pause button.
  rect.setAnchors({1, 0}, {1, 0});
  rect.setPivot({1, 0});
  object.AddComponent<engine::Image>();
  auto& toggle = object.AddComponent<engine::Toggle>();
  std::vector<bool> values;
  toggle.onValueChanged().add([&](bool on) { values.push_back(on); });
  for (int i = 0; i < 2; ++i) {
    touch.pointerDown(0, {500, 50});
    frame(0.05f);
    touch.pointerUp(0, {500, 50});
    frame(0.05f);
  }
  // The toggle starts off, so the first tap turns it on and the second turns it off again.
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

TEST_F(TouchTest, BadPointerInputIsLoggedAndSurvived) {
  engine::Debug::Capture log;
  touch.pointerUp(7, {10, 10});
  touch.pointerDown(0, {std::numeric_limits<float>::quiet_NaN(), 5});
  touch.pointerMove(9, {1, 1});  // a hovering mouse: nothing to say
  frame(0.05f);
  EXPECT_TRUE(events.empty());
  // One line for the up of a pointer that was never down and one for the position that is not a
  // number; the move of an unknown pointer is silent.
  EXPECT_EQ(log.lines().size(), 2u);

  touch.pointerDown(0, {300, 500});
  touch.pointerDown(0, {300, 600});  // the first touch never came up
  frame(-1);                         // a negative step counts as none
  // The second down first ends the earlier touch. That one began in the same frame and did not
  // move, so it counts as a tap before the new touch starts.
  EXPECT_EQ(events, (std::vector<std::string>{"down 0", "tap 0", "up 0", "down 0", "update 0"}));
  EXPECT_TRUE(log.contains("went down again"));
  EXPECT_EQ(touch.GetFingers().front()->age, 0);
}

TEST_F(TouchTest, EventsFedByACallbackWaitForTheNextFrame) {
  // Feeds the up while the frame is being handled. It is put off to the next step, so the finger
  // still gets its update in this one.
  touch.onFingerDown().add([this](const Finger& f) { touch.pointerUp(f.index, f.screenPosition); });
  touch.pointerDown(0, {300, 500});
  frame(0.05f);
  EXPECT_EQ(events, (std::vector<std::string>{"down 0", "update 0"}));
  frame(0.05f);
  EXPECT_EQ(events.back(), "up 0");
}

TEST(TouchCurrent, FollowsTheCurrentWorld) {
  // There is no current world until a scope is opened, so there is no current touch system either.
  EXPECT_EQ(Touch::current(), nullptr);
  World world;
  World::Scope scope(world);
  EXPECT_EQ(Touch::current(), &Touch::of(world));
}

}  // namespace
