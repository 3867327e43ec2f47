#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Button;
using engine::FocusNavigator;
using engine::GameObject;
using engine::Vector2;

// A 540 x 960 canvas (one pixel per unit) with buttons placed by their top left corner, the
// navigator and its ring on a canvas of their own, and a key press a frame.
class FocusNavigatorTest : public ::testing::Test {
 protected:
  FocusNavigatorTest() : canvas(world.CreateObject("Canvas")), focusCanvas(world.CreateObject("FocusCanvas")) {
    canvas.AddComponent<engine::Canvas>();
    focusCanvas.AddComponent<engine::Canvas>().setSortingOrder(30);
    GameObject& ring = world.CreateObject("Ring", &focusCanvas);
    navigator = &focusCanvas.AddComponent<FocusNavigator>();
    navigator->ring = &ring.AddComponent<engine::RectTransform>();
    ring.SetActive(false);
  }

  GameObject& box(const std::string& name, GameObject& parent, Vector2 at, Vector2 size) {
    GameObject& object = world.CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.setAnchors({0, 0}, {0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition(at);
    rect.setSizeDelta(size);
    object.AddComponent<engine::Image>();
    return object;
  }
  Button& button(const std::string& name, Vector2 at, GameObject* parent = nullptr) {
    auto& control = box(name, parent ? *parent : canvas, at, {80, 60}).AddComponent<Button>();
    control.onClick().add([this, name] { pressed.push_back(name); });
    return control;
  }
  // One frame that sees `key`, then the navigator's turn; the focused control's name.
  std::string key(const std::string& name) {
    engine::Keyboard::of(world).press(name);
    engine::Time::of(world).advance(1.0f / 60);
    navigator->navigate(engine::Keyboard::of(world));
    return focused();
  }
  // A frame without a key.
  std::string frame() {
    engine::Time::of(world).advance(1.0f / 60);
    navigator->navigate(engine::Keyboard::of(world));
    return focused();
  }
  std::string focused() const { return navigator->focused() ? navigator->focused()->gameObject().name() : "none"; }
  static std::vector<std::string> names(const std::vector<engine::Selectable*>& controls) {
    std::vector<std::string> out;
    for (const auto* control : controls) out.push_back(control->gameObject().name());
    return out;
  }

  engine::World world;
  GameObject& canvas;
  GameObject& focusCanvas;
  FocusNavigator* navigator = nullptr;
  std::vector<std::string> pressed;
};

TEST_F(FocusNavigatorTest, TabGoesInReadingOrderRoundTheEndsAndTheArrowsToTheNearestThatWay) {
  // Two rows, the second a little uneven, and one control alone at the bottom.
  button("BottomRight", {400, 700});
  button("TopRight", {300, 100});
  button("TopLeft", {50, 100});
  button("MiddleRight", {300, 400});
  button("MiddleLeft", {50, 410});
  EXPECT_EQ(names(FocusNavigator::reachable(world)),
            (std::vector<std::string>{"TopLeft", "TopRight", "MiddleLeft", "MiddleRight", "BottomRight"}));

  EXPECT_EQ(key("Tab"), "TopLeft") << "the first key shows the focus where it is";
  EXPECT_TRUE(navigator->ringShown());
  EXPECT_EQ(key("Tab"), "TopRight");
  EXPECT_EQ(key("Shift+Tab"), "TopLeft");
  EXPECT_EQ(key("Shift+Tab"), "BottomRight") << "round the start";
  EXPECT_EQ(key("Tab"), "TopLeft") << "round the end";
  EXPECT_EQ(key("Down"), "MiddleLeft");
  EXPECT_EQ(key("Right"), "MiddleRight");
  EXPECT_EQ(key("Down"), "BottomRight");
  EXPECT_EQ(key("Right"), "BottomRight") << "nothing that way: the focus stays";
  EXPECT_EQ(key("Up"), "MiddleRight");
  EXPECT_EQ(key("Left"), "MiddleLeft");
  EXPECT_TRUE(pressed.empty());
  key("Enter");
  EXPECT_EQ(pressed, std::vector<std::string>{"MiddleLeft"});
}

TEST_F(FocusNavigatorTest, APopupsBackdropLeavesOnlyItsControlsAndThePreferredOneTakesTheFocus) {
  Button& play = button("Play", {200, 600});
  button("Settings", {400, 50});
  navigator->preferred = {&play};
  EXPECT_EQ(key("Enter"), "Play") << "Enter presses the screen's main control without a key before it";
  EXPECT_EQ(pressed, std::vector<std::string>{"Play"});

  GameObject& popup = box("Popup", canvas, {0, 0}, {540, 960});  // the backdrop takes every touch
  button("Yes", {100, 400}, &popup);
  button("No", {300, 400}, &popup);
  EXPECT_EQ(names(FocusNavigator::reachable(world)), (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(frame(), "Yes") << "the focus moves into the popup";
  EXPECT_EQ(key("Right"), "No");
  popup.SetActive(false);
  EXPECT_EQ(frame(), "Play") << "back on the screen, its main control again";

  play.setInteractable(false);
  EXPECT_EQ(names(FocusNavigator::reachable(world)), std::vector<std::string>{"Settings"});
  EXPECT_EQ(key("Tab"), "Settings");
}

TEST_F(FocusNavigatorTest, TheRingFramesTheFocusedControlAndGoesWhenTheFocusIsLetGo) {
  Button& only = button("Only", {100, 200});
  GameObject& ring = navigator->ring.get()->gameObject();
  key("Tab");
  ASSERT_TRUE(ring.activeSelf());
  const engine::Rect framed = engine::RectTransform::ScreenRectOf(ring);
  const engine::Rect control = engine::RectTransform::ScreenRectOf(only.gameObject());
  constexpr float m = FocusNavigator::kRingMargin;
  EXPECT_EQ(framed, (engine::Rect{control.x - m, control.y - m, control.width + 2 * m, control.height + 2 * m}));
  navigator->release();
  EXPECT_FALSE(ring.activeSelf());
  EXPECT_EQ(focused(), "none");
  EXPECT_FALSE(navigator->ringShown());

  only.gameObject().SetActive(false);
  EXPECT_EQ(key("Enter"), "none") << "nothing to focus: Enter does nothing";
  EXPECT_TRUE(pressed.empty());
}

// Frames without a key and with the ring hidden search nothing: a control that went and came
// back between them leaves the focus on the first choice, as the screen is when a key comes.
TEST_F(FocusNavigatorTest, UnseenTheFocusIsTheFirstChoiceOfTheMomentItIsAskedFor) {
  Button& play = button("Play", {200, 600});
  Button& settings = button("Settings", {400, 50});
  navigator->preferred = {&play, &settings};
  navigator->navigate(engine::Keyboard::of(world));
  play.setInteractable(false);
  navigator->navigate(engine::Keyboard::of(world));
  play.setInteractable(true);
  navigator->navigate(engine::Keyboard::of(world));
  EXPECT_EQ(focused(), "Play");
  EXPECT_FALSE(navigator->ringShown());
  EXPECT_EQ(key("Tab"), "Play") << "the first key shows the focus there";
}

}  // namespace
