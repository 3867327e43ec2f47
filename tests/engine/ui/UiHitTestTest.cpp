/*
 * Checks which graphic a screen point hits and which control a press there reaches. Tests place
 * small overlapping boxes on the fixture's canvas, then ask UiHitTest::Raycast, through hitName,
 * for the topmost graphic, or UiHitTest::SelectableAt for the control that owns the hit. Boxes
 * often share the same area, so the expected name shows which ordering or filter rule decided.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHitTest.h"
#include "engine/core/World.h"

namespace {

using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::UiHitTest;
using engine::Vector2;
using engine::World;

// A 540 x 960 canvas (one pixel per unit) and helpers for boxes anchored at its top left.
class UiHitTestTest : public ::testing::Test {
 protected:
  UiHitTestTest() : canvas(world.CreateObject("Canvas")) { canvas.AddComponent<Canvas>(); }

  // Equal anchors make the size delta the box's whole size, and the zero pivot makes `at` its top
  // left corner relative to the parent.
  GameObject& box(const std::string& name, GameObject& parent, Vector2 at, Vector2 size) {
    GameObject& object = world.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.setAnchors({0, 0}, {0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition(at);
    rect.setSizeDelta(size);
    return object;
  }
  Image& imageBox(const std::string& name, GameObject& parent, Vector2 at, Vector2 size) {
    return box(name, parent, at, size).AddComponent<Image>();
  }
  // An empty string stands for no hit, so boxes need non-empty names to be told from a miss.
  std::string hitName(Vector2 at) const {
    const engine::Graphic* hit = UiHitTest::Raycast(world, at);
    return hit ? hit->gameObject().name() : "";
  }

  World world;
  GameObject& canvas;
};

TEST_F(UiHitTestTest, LaterSiblingsAndChildrenAreOnTop) {
  Image& back = imageBox("Back", canvas, {0, 0}, {200, 200});
  imageBox("Child", back.gameObject(), {0, 0}, {50, 50});
  imageBox("Front", canvas, {100, 100}, {200, 200});
  EXPECT_EQ(hitName({10, 10}), "Child");
  EXPECT_EQ(hitName({60, 60}), "Back");
  EXPECT_EQ(hitName({150, 150}), "Front");
  EXPECT_EQ(hitName({250, 250}), "Front");
  EXPECT_EQ(hitName({350, 350}), "");
  EXPECT_FALSE(UiHitTest::IsOverGui(world, {350, 350}));
  EXPECT_EQ(hitName({200, 50}), "");  // right and bottom edges are outside
}

TEST_F(UiHitTestTest, InactiveDisabledAndNonTargetGraphicsArePassedOver) {
  imageBox("Back", canvas, {0, 0}, {100, 100});
  struct Case {
    const char* what;
    void (*hide)(Image&);
  };
  const Case cases[] = {
      {"inactive object", [](Image& i) { i.gameObject().SetActive(false); }},
      {"disabled graphic", [](Image& i) { i.setEnabled(false); }},
      {"not a raycast target", [](Image& i) { i.setRaycastTarget(false); }},
      {"inactive parent", [](Image& i) { i.gameObject().parent()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    GameObject& holder = box(std::string("Holder ") + c.what, canvas, {0, 0}, {100, 100});
    Image& front = imageBox(std::string("Front ") + c.what, holder, {0, 0}, {100, 100});
    // Front must win before it is hidden; otherwise a later hit on Back would prove nothing about
    // the hiding.
    ASSERT_EQ(hitName({50, 50}), front.gameObject().name());
    c.hide(front);
    EXPECT_EQ(hitName({50, 50}), "Back") << c.what;
    world.Destroy(holder);
    // Destroy only queues the holder. Carrying it out here lets the next case start with Back
    // alone.
    world.DestroyPending();
  }
}

TEST_F(UiHitTestTest, TransparentImagesStillBlockAndLabelsDoNot) {
  imageBox("Back", canvas, {0, 0}, {100, 100});
  // Glass covers y 0 to 50 and the label y 50 to 100, so each probe point lies over Back and just
  // one of them.
  imageBox("Glass", canvas, {0, 0}, {100, 50}).setColor(engine::Color::clear());
  box("Label", canvas, {0, 50}, {100, 50}).AddComponent<engine::Text>("Score");
  EXPECT_EQ(hitName({50, 25}), "Glass");
  EXPECT_EQ(hitName({50, 75}), "Back");
}

TEST_F(UiHitTestTest, HigherCanvasesAreHitFirst) {
  GameObject& popupCanvas = world.CreateObject("Popup canvas");
  popupCanvas.AddComponent<Canvas>().setSortingOrder(1);
  imageBox("Popup", popupCanvas, {0, 0}, {100, 100});
  GameObject& laterCanvas = world.CreateObject("Later canvas");
  laterCanvas.AddComponent<Canvas>();
  imageBox("Later", laterCanvas, {0, 0}, {100, 100});
  // Base is created last but sits on the first canvas. With equal sorting orders the later canvas
  // wins, whatever the age of the images in it.
  imageBox("Base", canvas, {0, 0}, {100, 100});
  EXPECT_EQ(hitName({50, 50}), "Popup");
  popupCanvas.GetComponent<Canvas>()->setEnabled(false);
  EXPECT_EQ(hitName({50, 50}), "Later");
}

TEST_F(UiHitTestTest, APressGoesToTheNearestControlAboveTheHit) {
  Image& buttonImage = imageBox("Play", canvas, {0, 0}, {200, 100});
  auto& play = buttonImage.gameObject().AddComponent<engine::Button>();
  // The icon spans 10 to 30 on both axes and has no control of its own, so a press at (15, 15)
  // hits it and climbs to its parent's button.
  imageBox("Icon", buttonImage.gameObject(), {10, 10}, {20, 20});
  imageBox("Plain", canvas, {300, 0}, {100, 100});
  EXPECT_EQ(UiHitTest::SelectableAt(world, {15, 15}), &play);
  EXPECT_EQ(UiHitTest::SelectableAt(world, {150, 50}), &play);
  EXPECT_EQ(UiHitTest::SelectableAt(world, {350, 50}), nullptr);
}

TEST_F(UiHitTestTest, ANonInteractableControlOnTopBlocksTheOneBelow) {
  Image& lower = imageBox("Lower", canvas, {0, 0}, {100, 100});
  lower.gameObject().AddComponent<engine::Button>();
  Image& upper = imageBox("Upper", canvas, {0, 0}, {100, 100});
  auto& blocked = upper.gameObject().AddComponent<engine::Button>();
  blocked.setInteractable(false);
  // The blocked button is still returned, so the caller finds a control that refuses the press
  // rather than the one underneath.
  EXPECT_EQ(UiHitTest::SelectableAt(world, {50, 50}), &blocked);
  EXPECT_FALSE(blocked.Press());
  blocked.setEnabled(false);  // a disabled control hands the press to its parent chain: none here
  EXPECT_EQ(UiHitTest::SelectableAt(world, {50, 50}), nullptr);
}

}  // namespace
