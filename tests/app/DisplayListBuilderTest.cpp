/*
 * Builds small scenes in an engine world and checks the display list made from them: which items
 * appear, in what order and at which pixels. The fixture supplies a screen, a camera and helpers
 * for shapes and interface elements; a test adds its objects and then calls built(), which turns
 * the world's present state into a list. Items come out in layers, world shapes first, then video,
 * then interface, and sorting orders count only within a layer. The expected rectangles are in
 * screen pixels with y running down.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/render/DisplayListBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Text.h"
#include "engine/core/World.h"
#include "engine/media/VideoPlayer.h"

namespace {

using ripen::app::DisplayList;
using ripen::app::DisplayListBuilder;
using ripen::app::DrawPicture;
using ripen::app::FillPolygon;
using ripen::app::ScreenRect;
using ripen::app::TextRun;
using engine::ShapeRenderer;

// Smallest upright rectangle around the points. It starts from inverted extremes, so the first
// point sets all four sides; a polygon without points would give a negative size.
ScreenRect bounds(const FillPolygon& polygon) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& p : polygon.points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// A hundredth of a pixel of slack absorbs rounding in the transforms.
void expectRect(ScreenRect actual, ScreenRect expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
  EXPECT_NEAR(actual.width, expected.width, 0.01f);
  EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// A 540 x 960 screen and a camera at the origin showing 10 world units of height: 96 pixels
// per unit, world (0, 0) at pixel (270, 480).
class DisplayListBuilderTest : public ::testing::Test {
 protected:
  // Only the scope is set up here by name; the world it binds is declared before it and so exists
  // already.
  DisplayListBuilderTest() : scope(world) {
    engine::Screen::setSize(540, 960);
    auto& cameraObject = world.CreateObject("Camera");
    cameraObject.transform().localPosition = {0, 0, -10};
    camera = &cameraObject.AddComponent<engine::Camera>();
    // The orthographic size is half the visible height: 5 means 10 units over 960 pixels, hence 96
    // pixels per unit.
    camera->setOrthographicSize(5);
    camera->setBackgroundColor(engine::Color{0.2f, 0.3f, 0.4f, 1});
  }

  // Every shape is one unit square before transforms, 96 pixels wide, and opaque red, so a test
  // that wants it hidden has to change something.
  ShapeRenderer& shape(const char* name, ShapeRenderer::Kind kind, engine::Vector3 at, engine::GameObject* parent = nullptr) {
    auto& object = world.CreateObject(name, parent);
    object.transform().localPosition = at;
    return object.AddComponent<ShapeRenderer>(kind, engine::Color{1, 0, 0, 1}, engine::Vector2{1, 1});
  }

  // With anchors and pivot at zero, the position is the offset of the element's top left corner
  // from its parent's, and the size delta is the full size. On a root canvas the numbers can thus
  // be read as screen pixels.
  engine::GameObject& uiChild(engine::GameObject& parent, const char* name, engine::Vector2 at, engine::Vector2 size) {
    auto& object = world.CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.setAnchors({0, 0}, {0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition(at);
    rect.setSizeDelta(size);
    return object;
  }

  // Starts from a fresh list on each call, so nothing from an earlier build remains.
  DisplayList built() {
    DisplayList list;
    DisplayListBuilder::build(world, list);
    return list;
  }

  // The world must stay declared before its scope, so that it is built first and destroyed last.
  engine::World world;
  engine::World::Scope scope;
  engine::Camera* camera = nullptr;
};

TEST_F(DisplayListBuilderTest, ShapesAreSeenThroughTheCameraWithTheirTransforms) {
  shape("Square", ShapeRenderer::Kind::Rectangle, {1, 1, 0});
  auto& parent = world.CreateObject("Parent");
  parent.transform().localPosition = {-1, 0, 0};
  parent.transform().localScale = {2, 2, 1};
  // Scale and rotation sit on the parent only. The child at its origin has to inherit all of them,
  // or its bounds would stay 96 pixels wide.
  parent.transform().localRotationZ = 45;
  shape("Diamond", ShapeRenderer::Kind::Rectangle, {0, 0, 0}, &parent);

  const DisplayList list = built();
  ASSERT_EQ(list.size(), 2u);
  // World (1, 1) is pixel (270 + 96, 480 - 96) = (366, 384); half a unit, 48 pixels, to the left
  // and up gives the corner (318, 336).
  expectRect(bounds(std::get<FillPolygon>(list.items()[0].shape)), {318, 336, 96, 96});
  // A 2 x 2 square turned by 45 degrees spans 2 * sqrt(2) units across, around world (-1, 0).
  const float half = 96 * std::sqrt(2.0f);
  // The centre (-1, 0) falls on pixel (174, 480). Half the diagonal of the 2 x 2 square is sqrt(2)
  // units, about 135.8 pixels.
  expectRect(bounds(std::get<FillPolygon>(list.items()[1].shape)), {174 - half, 480 - half, 2 * half, 2 * half});
  EXPECT_EQ(DisplayListBuilder::background(world), (engine::Color{0.2f, 0.3f, 0.4f, 1}));
}

TEST_F(DisplayListBuilderTest, HiddenShapesAreLeftOutAndSortingOrderDecides) {
  shape("Top", ShapeRenderer::Kind::Dot, {0, 0, 0}).setSortingOrder(5);
  shape("Bottom", ShapeRenderer::Kind::Hexagon, {0, 0, 0}).setSortingOrder(-1);
  // Three separate ways to be hidden follow: an inactive object, a disabled component and a fully
  // transparent colour. Each must keep its shape out of the list.
  shape("Inactive", ShapeRenderer::Kind::Dot, {0, 0, 0}).gameObject().SetActive(false);
  shape("Disabled", ShapeRenderer::Kind::Dot, {0, 0, 0}).setEnabled(false);
  shape("Clear", ShapeRenderer::Kind::Dot, {0, 0, 0}).setColor(engine::Color::clear());

  const DisplayList list = built();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.items()[0].order, -1);
  // Six points identify the hexagon, which was created second but has the lower order and so comes
  // first.
  EXPECT_EQ(std::get<FillPolygon>(list.items()[0].shape).points.size(), 6u);
  EXPECT_EQ(list.items()[1].order, 5);
}

TEST_F(DisplayListBuilderTest, WithoutACameraOnlyTheInterfaceIsDrawn) {
  shape("Square", ShapeRenderer::Kind::Rectangle, {0, 0, 0});
  // Deactivating the camera's object is enough for the builder to treat the world as having no
  // camera.
  camera->gameObject().SetActive(false);
  auto& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  uiChild(canvas, "Panel", {10, 20}, {100, 50}).AddComponent<engine::Image>();

  const DisplayList list = built();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.items()[0].layer, DisplayList::Layer::Interface);
  // The camera's own background colour no longer applies once it is inactive; black takes its
  // place.
  EXPECT_EQ(DisplayListBuilder::background(world), engine::Color::black());
}

TEST_F(DisplayListBuilderTest, InterfaceComesInCanvasOrderThenTreeOrderOverTheWorld) {
  auto& upper = world.CreateObject("Upper");
  // The canvas created first gets the higher order, so creation order alone would give the wrong
  // result.
  upper.AddComponent<engine::Canvas>().setSortingOrder(2);
  uiChild(upper, "UpperPanel", {0, 0}, {10, 10}).AddComponent<engine::Image>();
  auto& lower = world.CreateObject("Lower");
  lower.AddComponent<engine::Canvas>();
  auto& panel = uiChild(lower, "Panel", {0, 0}, {20, 20});
  panel.AddComponent<engine::Image>();
  auto& label = uiChild(panel, "Caption", {0, 0}, {20, 20}).AddComponent<engine::Text>("Hi");
  label.setFontSize(12);
  label.setFont("fonts/ACQuinfo");
  // Order 100 exceeds both canvases, yet the square must still come first, because the layer is
  // compared before the order.
  shape("Square", ShapeRenderer::Kind::Rectangle, {0, 0, 0}).setSortingOrder(100);

  const DisplayList list = built();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.items()[0].layer, DisplayList::Layer::World);
  // The lower canvas comes before the upper one, and within it the panel before its child caption,
  // so that text lies on top of its panel.
  expectRect(bounds(std::get<FillPolygon>(list.items()[1].shape)), {0, 0, 20, 20});
  const auto& caption = std::get<TextRun>(list.items()[2].shape);
  EXPECT_EQ(caption.text, "Hi");
  EXPECT_FLOAT_EQ(caption.pixelSize, 12);
  EXPECT_EQ(caption.font, "fonts/ACQuinfo");
  expectRect(caption.box, {0, 0, 20, 20});
  expectRect(bounds(std::get<FillPolygon>(list.items()[3].shape)), {0, 0, 10, 10});
}

TEST_F(DisplayListBuilderTest, FilledImagesShowOnlyTheirFilledPart) {
  auto& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& bar = uiChild(canvas, "Bar", {0, 0}, {200, 10}).AddComponent<engine::Image>();
  bar.setType(engine::Image::Type::Filled);
  // A quarter of 200 pixels leaves a polygon 50 pixels wide, measured from the left.
  bar.setFillAmount(0.25f);
  auto sprite = std::make_shared<engine::Picture>(2, 2);
  auto& pictured = uiChild(canvas, "Pictured", {0, 100}, {200, 10}).AddComponent<engine::Image>();
  pictured.setSprite(sprite);
  pictured.setType(engine::Image::Type::Filled);
  // A picture is not squeezed into its filled part: the destination keeps all 200 pixels and the
  // clip stops after half of them, at 100.
  pictured.setFillAmount(0.5f);
  auto& empty = uiChild(canvas, "Empty", {0, 200}, {200, 10}).AddComponent<engine::Image>();
  empty.setType(engine::Image::Type::Filled);
  // An image filled to zero must add no item, not one of zero width; hence two items for three
  // images.
  empty.setFillAmount(0);

  const DisplayList list = built();
  ASSERT_EQ(list.size(), 2u);
  expectRect(bounds(std::get<FillPolygon>(list.items()[0].shape)), {0, 0, 50, 10});
  const auto& picture = std::get<DrawPicture>(list.items()[1].shape);
  expectRect(picture.dest, {0, 100, 200, 10});
  expectRect(picture.clip, {0, 100, 100, 10});
  EXPECT_EQ(picture.picture.width, 2);
}

// A video frame covers the screen as far as its shape allows, over the world's shapes and
// under the interface; a hidden player or one that shows no frame yet draws nothing.
TEST_F(DisplayListBuilderTest, VideoFramesAreFittedToTheScreenBetweenWorldAndInterface) {
  // One frame of 2 x 4 pixels with four bytes each, 32 bytes in all. It is narrower in shape than
  // the screen, so its height decides the fit.
  auto clip = engine::VideoClip::fromFrames("tall", 2, 4, 30, {std::vector<std::uint8_t>(2 * 4 * 4, 200)});
  auto& playing = world.CreateObject("Playing").AddComponent<engine::VideoPlayer>();
  playing.setClip(clip);
  playing.Play();
  // Has a clip but is never played, so it has no frame to show.
  world.CreateObject("NotStarted").AddComponent<engine::VideoPlayer>().setClip(clip);
  auto& hidden = world.CreateObject("Hidden").AddComponent<engine::VideoPlayer>();
  hidden.setClip(clip);
  hidden.Play();
  hidden.gameObject().SetActive(false);
  auto& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  uiChild(canvas, "Panel", {0, 0}, {10, 10}).AddComponent<engine::Image>();
  // Even order 1000 does not lift a world shape above the video.
  shape("Square", ShapeRenderer::Kind::Rectangle, {0, 0, 0}).setSortingOrder(1000);

  const DisplayList list = built();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.items()[0].layer, DisplayList::Layer::World);
  ASSERT_EQ(list.items()[1].layer, DisplayList::Layer::Video);
  EXPECT_EQ(list.items()[2].layer, DisplayList::Layer::Interface);
  const auto& frame = std::get<DrawPicture>(list.items()[1].shape);
  // The item points at the player's own pixels rather than a copy, so the list must not be used
  // after those pixels are gone.
  EXPECT_EQ(frame.picture.rgba, playing.pixels().data());
  // The scale is the smaller of 540 / 2 = 270 and 960 / 4 = 240. That gives 480 x 960 pixels, and
  // the 60 left over are split into 30 on either side.
  expectRect(frame.dest, {30, 0, 480, 960});
}

}  // namespace
