/*
 * Checks how canvas settings, anchors and parent transforms combine into rectangles in screen
 * pixels, with y running downwards. The canvas turns the screen size into a scale factor and a
 * size in canvas units; an element places itself in its parent's rectangle by anchors, pivot,
 * position and size, and the result is scaled to pixels. A world-space canvas takes its rectangle
 * from its object and the camera instead. The screen size is global state, so tests that change it
 * must put it back.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/log/Debug.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/core/World.h"

namespace {

using engine::Canvas;
using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::Vector2;
using engine::World;

void expectRect(Rect actual, Rect expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

class RectTransformTest : public ::testing::Test {
 protected:
  RectTransformTest() : canvasObject(world.CreateObject("Canvas")), canvas(canvasObject.AddComponent<Canvas>()) {}
  // The screen size outlives the fixture; without this reset later tests would compute with the
  // last size set here.
  void TearDown() override { Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  RectTransform& element(const std::string& name, GameObject& parent) {
    return world.CreateObject(name, &parent).AddComponent<RectTransform>();
  }

  // Stands first because the two references below are initialised from objects it creates.
  World world;
  GameObject& canvasObject;
  Canvas& canvas;
};

// Match 0 takes width / 540 as the scale and match 1 takes height / 960. Between them the two are
// blended as powers, not averaged: at 1080 x 960 the ratios are 2 and 1, and match 0.5 gives the
// square root of 2 * 1, about 1.414, not 1.5.
TEST_F(RectTransformTest, CanvasScaleFollowsTheMatchedSide) {
  struct Case {
    int width, height;
    float match, scale;
  };
  const Case cases[] = {{540, 960, 0, 1}, {1080, 1920, 0.5f, 2}, {1080, 960, 0, 2}, {1080, 960, 1, 1},
                        {1080, 960, 0.5f, std::sqrt(2.0f)}};
  for (const Case& c : cases) {
    Screen::setSize(c.width, c.height);
    canvas.setMatchWidthOrHeight(c.match);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale) << c.width << "x" << c.height << " match " << c.match;
    // The canvas size is in canvas units, so multiplying by the scale must give back the screen's
    // pixels.
    EXPECT_FLOAT_EQ(canvas.size().x * c.scale, static_cast<float>(c.width));
  }
}

// The size is added to the span between the anchors, and the pivot is the point of the element
// that the position places. For the bar at the top, 540 - 40 gives width 500, and centring it on
// 270 gives x = 20. For the bottom right box, the pivot lands at (530, 950), so its top left
// corner is at (430, 900).
TEST_F(RectTransformTest, AnchorsGiveTheScreenRectangleAtTwoScreenSizes) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect at540x960;  // canvas scale 1
    Rect at1080x1600;  // canvas scale 2 (width matched): 540 x 800 canvas units
  };
  const Case cases[] = {
      {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
       {220, 455, 100, 50}, {440, 750, 200, 100}},
      {"top left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
       {10, 20, 100, 50}, {20, 40, 200, 100}},
      {"bottom right by its pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50},
       {430, 900, 100, 50}, {860, 1480, 200, 100}},
      {"full width bar at the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 120},
       {20, 0, 500, 120}, {40, 0, 1000, 240}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20},
       {10, 10, 520, 940}, {20, 20, 1040, 1560}},
  };
  for (const Case& c : cases) {
    RectTransform& rect = element(c.name, canvasObject);
    rect.setAnchors(c.anchorMin, c.anchorMax);
    rect.setPivot(c.pivot);
    rect.setAnchoredPosition(c.position);
    rect.setSizeDelta(c.size);
    // The element is set up once and measured at both sizes, so its rectangle has to follow the
    // screen without being set again.
    Screen::setSize(540, 960);
    expectRect(rect.screenRect(), c.at540x960, std::string(c.name) + " at 540x960");
    Screen::setSize(1080, 1600);
    expectRect(rect.screenRect(), c.at1080x1600, std::string(c.name) + " at 1080x1600");
  }
}

TEST_F(RectTransformTest, ChildrenFollowTheParentsScaleAndOffsetAboutItsPivot) {
  RectTransform& panel = element("Panel", canvasObject);
  panel.setSizeDelta({200, 100});  // centred: (170, 430) to (370, 530)
  // Anchored to the panel's top left corner, so it shows where that corner goes when the panel
  // changes.
  RectTransform& corner = element("Corner", panel.gameObject());
  corner.setAnchors({0, 0}, {0, 0});
  corner.setPivot({0, 0});
  corner.setSizeDelta({20, 10});
  expectRect(corner.screenRect(), {170, 430, 20, 10}, "unscaled");

  panel.transform().localScale = {0.5f, 0.5f, 1};  // shrinks towards the panel's centre (270, 480)
  expectRect(panel.screenRect(), {220, 455, 100, 50}, "panel scaled");
  // The corner moves inwards from (170, 430) to (220, 455), and the child's own 20 x 10 is halved
  // too.
  expectRect(corner.screenRect(), {220, 455, 10, 5}, "child scaled with it");

  panel.transform().localPosition = {30, -40, 0};  // canvas units, y downwards
  // The offset is added after scaling and is not halved itself: 220 + 30 = 250 and 455 - 40 = 415.
  expectRect(corner.screenRect(), {250, 415, 10, 5}, "child moved with it");
  // The canvas scale of 1 times the panel's 0.5.
  EXPECT_FLOAT_EQ(RectTransform::ScreenScaleOf(corner.gameObject()).x, 0.5f);
}

// The group has no RectTransform, so the element inside it is laid out in the canvas rectangle,
// which it fills because its size adds nothing to the anchors' span.
TEST_F(RectTransformTest, ObjectsWithoutARectTakeTheirParentsRectangle) {
  GameObject& group = world.CreateObject("Group", &canvasObject);
  RectTransform& inner = element("Inner", group);
  inner.setAnchors({0, 0}, {1, 1});
  inner.setSizeDelta({0, 0});
  expectRect(inner.screenRect(), {0, 0, 540, 960}, "stretched in a group");
  expectRect(RectTransform::ScreenRectOf(canvasObject), {0, 0, 540, 960}, "canvas");
}

// Both sides are twice the reference resolution, so the scale is 2 at any match value and 30 units
// become 60 pixels.
TEST_F(RectTransformTest, TextPixelSizeFollowsTheCanvasScale) {
  engine::Text& label = world.CreateObject("Label", &canvasObject).AddComponent<engine::Text>("Score");
  label.setFontSize(30);
  Screen::setSize(1080, 1920);
  EXPECT_FLOAT_EQ(label.pixelSize(), 60);
}

TEST_F(RectTransformTest, InvalidCanvasSettingsAreIgnored) {
  engine::Debug::Capture log;
  // A zero side cannot be used to compute a scale, so the whole setting is refused and the default
  // stays. A match value outside 0 to 1 is clamped instead.
  canvas.setReferenceResolution({0, 960});
  EXPECT_EQ(canvas.referenceResolution(), (Vector2{540, 960}));
  canvas.setMatchWidthOrHeight(3);
  EXPECT_EQ(canvas.matchWidthOrHeight(), 1);
  EXPECT_TRUE(log.contains("reference resolution"));
}

// The popup is created before the back canvas but drawn after it, because the sorting order
// decides. The canvas with the default order falls between -1 and 5, and the nested one is left
// out as it is not a root.
TEST_F(RectTransformTest, RootCanvasesAreOrderedBySortingOrderThenTree) {
  Canvas& popup = world.CreateObject("Popup").AddComponent<Canvas>();
  Canvas& back = world.CreateObject("Back").AddComponent<Canvas>();
  world.CreateObject("Nested", &canvasObject).AddComponent<Canvas>();
  popup.setSortingOrder(5);
  back.setSortingOrder(-1);
  EXPECT_EQ(Canvas::rootCanvasesInDrawOrder(world), (std::vector<Canvas*>{&back, &canvas, &popup}));
}

}  // namespace

namespace {

// A tile at world (2, -1) carrying a world-space canvas of 100 x 100 canvas units at
// 0.01 world units each (one world unit square), seen by a camera at (2, -2) with size 5
// (96 pixels per unit on 540 x 960).
class WorldSpaceCanvasTest : public ::testing::Test {
 protected:
  WorldSpaceCanvasTest() {
    GameObject& cameraObject = world.CreateObject("Camera");
    // The camera stands 10 units in front of the plane the tile lies in.
    cameraObject.transform().localPosition = {2, -2, -10};
    cameraObject.AddComponent<engine::Camera>();
    tile.transform().localPosition = {2, -1, 0};
    canvasObject.transform().localScale = {0.01f, 0.01f, 1};
    canvas.setRenderMode(Canvas::RenderMode::WorldSpace);
    // 100 units at 0.01 make one world unit, or 96 pixels: 960 pixels show twice the camera size,
    // 10 units.
    canvas.setReferenceResolution({100, 100});
  }

  // These initialisers run in this order before the constructor body; each object needs the one
  // above it.
  World world;
  GameObject& tile = world.CreateObject("2_-1");
  GameObject& canvasObject = world.CreateObject("Canvas", &tile);
  Canvas& canvas = canvasObject.AddComponent<Canvas>();
};

TEST_F(WorldSpaceCanvasTest, ItsRectangleFollowsTheObjectThroughTheCamera) {
  GameObject& button = world.CreateObject("Button", &canvasObject);
  auto& rect = button.AddComponent<RectTransform>();
  rect.setAnchors({1, 0}, {1, 0});
  rect.setPivot({1, 0});
  rect.setSizeDelta({40, 40});
  // Pixels per canvas unit: 0.01 world units times 96 pixels, whatever the screen-space matching
  // would give.
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.96f);
  // The tile's centre is one unit above the screen centre (270, 480): (270, 384).
  expectRect(RectTransform::ScreenRectOf(canvasObject), {222, 336, 96, 96}, "canvas");
  // 40 units are 38.4 pixels, and the right edge is at 222 + 96 = 318, so x is 318 - 38.4 = 279.6.
  expectRect(rect.screenRect(), {279.6f, 336, 38.4f, 38.4f}, "top right button");
  tile.transform().localPosition = {3, -1, 0};
  // One world unit to the right adds 96 pixels to x.
  expectRect(rect.screenRect(), {375.6f, 336, 38.4f, 38.4f}, "after the tile moved one unit right");
}

TEST_F(WorldSpaceCanvasTest, IsDrawnBeforeScreenSpaceCanvasesAndVanishesWithoutACamera) {
  GameObject& overlay = world.CreateObject("Overlay");
  // A sorting order below the default would put this canvas first if the order alone decided; the
  // world-space canvas still comes before it.
  overlay.AddComponent<Canvas>().setSortingOrder(-5);
  const auto order = Canvas::rootCanvasesInDrawOrder(world);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order.front(), &canvas);
  world.Find("Camera")->SetActive(false);
  // With no active camera the canvas has no place on the screen, and its rectangle has width 0
  // instead of keeping the last one.
  EXPECT_FLOAT_EQ(RectTransform::ScreenRectOf(canvasObject).width, 0);
}

}  // namespace
