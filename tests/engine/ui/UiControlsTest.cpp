#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/log/Debug.h"
#include "engine/ui/Image.h"
#include "engine/core/ListenerList.h"
#include "engine/core/NamedOperations.h"
#include "engine/render/Picture.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/core/World.h"

namespace {

using engine::Arguments;
using engine::Button;
using engine::Debug;
using engine::GameObject;
using engine::HandlerTable;
using engine::Image;
using engine::NamedAction;
using engine::Rect;
using engine::Toggle;
using engine::Vector2;
using engine::World;

// The components below have no link to the fixture, so they record through this pointer. The
// fixture points it at its own list and sets it back to null; an operation must not run outside
// that span.
std::vector<std::string>* g_calls = nullptr;

// A component offering operations by name, as scene controllers do.
class Panel : public engine::Component, public engine::NamedOperations {
 public:
  const HandlerTable& handlers() const override {
    // Built on the first call and shared by all Panels. Operations may differ in their parameters;
    // an action's arguments are converted to them when it runs.
    static const HandlerTable table = HandlerTable::For<Panel>()
                                          .on("showShop", &Panel::showShop)
                                          .on("addCoins", &Panel::addCoins)
                                          .on("toggleSound", &Panel::toggleSound)
                                          .on("fail", &Panel::fail);
    return table;
  }
  void showShop() { g_calls->push_back("Panel.showShop"); }
  void addCoins(int coins) { g_calls->push_back("Panel.addCoins " + std::to_string(coins)); }
  void toggleSound(bool on) { g_calls->push_back(std::string("Panel.toggleSound ") + (on ? "on" : "off")); }
  void fail() { throw std::runtime_error("out of coins"); }
};

// Offers showShop like Panel does, so that looking up the name alone has two candidates.
class Sound : public engine::Component, public engine::NamedOperations {
 public:
  const HandlerTable& handlers() const override {
    static const HandlerTable table = HandlerTable::For<Sound>().on("showShop", &Sound::showShop);
    return table;
  }
  void showShop() { g_calls->push_back("Sound.showShop"); }
};

class UiControlsTest : public ::testing::Test {
 protected:
  UiControlsTest() : managers(world.CreateObject("Managers")), button(world.CreateObject("Shop").AddComponent<Button>()) {
    // Sound has to be added before Panel, because a lookup without a class takes the first
    // component that offers the name.
    managers.AddComponent<Sound>();
    managers.AddComponent<Panel>();
    g_calls = &calls;
  }
  ~UiControlsTest() override { g_calls = nullptr; }

  // The world comes first, as the references below are created from it.
  World world;
  GameObject& managers;
  Button& button;
  std::vector<std::string> calls;
};

TEST_F(UiControlsTest, ClickRunsNamedActionsThenListeners) {
  button.addAction(NamedAction(managers, "addCoins", {250}));
  // Without the class name this would reach Sound, which also offers showShop and comes first.
  button.addAction(NamedAction(managers, "showShop", {}, "Panel"));
  button.onClick().add([this] { calls.push_back("listener"); });
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(calls, (std::vector<std::string>{"Panel.addCoins 250", "Panel.showShop", "listener"}));
}

TEST_F(UiControlsTest, WithoutAClassTheFirstComponentOfferingTheOperationIsCalled) {
  button.addAction(NamedAction(managers, "showShop"));
  button.Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"Sound.showShop"}));
}

TEST_F(UiControlsTest, ANonInteractableOrInactiveButtonDoesNotClick) {
  button.onClick().add([this] { calls.push_back("clicked"); });
  button.setInteractable(false);
  EXPECT_FALSE(button.Click());
  // Made interactable again, so that the inactive object is the sole reason for the next refusal.
  button.setInteractable(true);
  button.gameObject().SetActive(false);
  EXPECT_FALSE(button.Click());
  EXPECT_TRUE(calls.empty());
}

// Each button gets the broken action, a good action, a throwing listener and a good listener, in
// that order. Both good ones must run, and the click still counts as done.
TEST_F(UiControlsTest, AFailingActionIsLoggedAndTheRestStillRun) {
  struct Case {
    const char* what;
    NamedAction action;
    const char* logged;
  };
  GameObject& doomed = world.CreateObject("Doomed");
  // The actions are made while the doomed object still exists, so the last one holds a target that
  // is gone when it runs.
  const Case cases[] = {
      {"unknown operation", NamedAction(managers, "noSuchThing"), "no component of 'Managers' offers noSuchThing"},
      {"unknown class", NamedAction(managers, "showShop", {}, "Store"), "offers Store.showShop"},
      {"wrong arguments", NamedAction(managers, "addCoins", {std::string("many")}), "cannot be converted"},
      {"missing arguments", NamedAction(managers, "addCoins"), "Parameter count mismatch"},
      {"operation throws", NamedAction(managers, "fail"), "out of coins"},
      {"target destroyed", NamedAction(doomed, "showShop"), "no longer exists"},
  };
  world.Destroy(doomed);
  // No engine steps this world, so the destruction that was asked for is carried out by hand.
  world.DestroyPending();
  for (const Case& c : cases) {
    Button& b = world.CreateObject(c.what).AddComponent<Button>();
    b.addAction(c.action);
    b.addAction(NamedAction(managers, "addCoins", {1}));
    b.onClick().add([] { throw std::logic_error("listener broke"); });
    b.onClick().add([this] { calls.push_back("listener"); });
    calls.clear();
    Debug::Capture log;
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"Panel.addCoins 1", "listener"})) << c.what;
    EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << (log.lines().empty() ? "" : log.lines().front());
    // The message names the button, so a faulty action can be traced to the control that holds it.
    EXPECT_TRUE(log.contains("Button '" + std::string(c.what) + "'")) << c.what;
    EXPECT_TRUE(log.contains("listener broke"));
  }
}

TEST_F(UiControlsTest, ToggleNotifiesChangesWithTheNewValue) {
  Toggle& toggle = world.CreateObject("Sound toggle").AddComponent<Toggle>();
  Image& check = world.CreateObject("Checkmark", &toggle.gameObject()).AddComponent<Image>();
  toggle.setGraphic(&check);
  // Attaching the graphic brings it in line with the toggle at once, which starts switched off.
  EXPECT_FALSE(check.enabled());
  // The action has no arguments of its own; the toggle passes its new value, which fits the
  // operation's bool parameter.
  toggle.addAction(NamedAction(managers, "toggleSound"));
  std::vector<bool> seen;
  toggle.onValueChanged().add([&](bool on) { seen.push_back(on); });

  toggle.setIsOn(true);
  toggle.setIsOn(true);  // no change, no event
  EXPECT_TRUE(check.enabled());
  // Updates the graphic but calls neither actions nor listeners, so "off" appears in neither list.
  toggle.setIsOnWithoutNotify(false);
  EXPECT_FALSE(check.enabled());
  // Flips the toggle from off to on and does notify. Together with the first setIsOn this makes
  // two events, both true.
  EXPECT_TRUE(toggle.Press());
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_EQ(calls, (std::vector<std::string>{"Panel.toggleSound on", "Panel.toggleSound on"}));

  toggle.setInteractable(false);
  EXPECT_FALSE(toggle.Press());
  EXPECT_TRUE(toggle.isOn());
}

TEST_F(UiControlsTest, ListenersRemovedDuringAClickAreSkippedAndAddedOnesWait) {
  // Captured by reference, because the id is known only after the first listener has been added.
  engine::ListenerList<>::Id second = 0;
  button.onClick().add([&] {
    calls.push_back("first");
    button.onClick().remove(second);
    button.onClick().add([this] { calls.push_back("added"); });
  });
  second = button.onClick().add([this] { calls.push_back("second"); });
  button.Click();
  // The list changes while it is being run: the removed listener is skipped although its turn had
  // not come, and the new one waits for another click. A listener that adds another one therefore
  // cannot prolong the click it runs in.
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  // The first listener and the added one remain.
  EXPECT_EQ(button.onClick().size(), 2u);
}

TEST_F(UiControlsTest, AListenerThrowingSomethingOtherThanAnExceptionIsLoggedToo) {
  // An int has no message to log and is missed by a handler for std::exception, so the line below
  // names just the button and the failure.
  button.onClick().add([] { throw 42; });
  button.onClick().add([this] { calls.push_back("after"); });
  Debug::Capture log;
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
  EXPECT_TRUE(log.contains("Button 'Shop': a listener failed"));
}

TEST(ImageFill, FillAmountIsClampedAndNanCountsAsZero) {
  World world;
  Image& bar = world.CreateObject("Level bar").AddComponent<Image>();
  // Infinity is clamped like other large values. NaN compares false with both limits, so plain
  // clamping would not catch it and it needs a case of its own.
  const std::pair<float, float> cases[] = {{-0.5f, 0}, {0.065f, 0.065f}, {1, 1}, {1.7f, 1},
                                           {std::numeric_limits<float>::infinity(), 1},
                                           {std::numeric_limits<float>::quiet_NaN(), 0}};
  Debug::Capture log;
  for (auto [given, kept] : cases) {
    bar.setFillAmount(given);
    EXPECT_EQ(bar.fillAmount(), kept) << given;
  }
  // Clamping is silent; the NaN is the one value that leaves a warning.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"warning: Image 'Level bar': fill amount NaN counts as 0"}));
}

TEST(ImageFill, LinearFillsClipFromTheirOrigin) {
  World world;
  Image& bar = world.CreateObject("Bar").AddComponent<Image>();
  const Rect rect{10, 20, 200, 40};
  EXPECT_EQ(bar.fillClipRect(rect), rect);  // a simple image shows everything
  bar.setType(Image::Type::Filled);
  bar.setFillAmount(0.25f);
  struct Case {
    Image::FillMethod method;
    Image::FillOrigin origin;
    Rect shown;
  };
  // A quarter of the width is 50, so from the right the strip starts at 10 + 200 - 50 = 160. A
  // quarter of the height is 10, and with y downwards the bottom strip starts at 20 + 40 - 10 =
  // 50.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, Image::FillOrigin::Left, {10, 20, 50, 40}},
      {Image::FillMethod::Horizontal, Image::FillOrigin::Right, {160, 20, 50, 40}},
      {Image::FillMethod::Vertical, Image::FillOrigin::Bottom, {10, 50, 200, 10}},
      {Image::FillMethod::Vertical, Image::FillOrigin::Top, {10, 20, 200, 10}},
      {Image::FillMethod::Vertical, Image::FillOrigin::Left, {10, 50, 200, 10}},  // not an edge for it: bottom
  };
  for (const Case& c : cases) {
    bar.setFillMethod(c.method);
    bar.setFillOrigin(c.origin);
    EXPECT_EQ(bar.fillClipRect(rect), c.shown);
    EXPECT_EQ(bar.fillPolygon(rect).size(), 4u);
  }
  bar.setFillAmount(0);
  // Nothing to show gives no polygon at all rather than one without area.
  EXPECT_TRUE(bar.fillPolygon(rect).empty());
}

// The polygon starts at the centre, goes to the origin on the edge, takes in the corners the sweep
// passes and ends where the sweep meets the edge.
TEST(ImageFill, RadialFillSweepsFromItsOriginInItsDirection) {
  World world;
  Image& dial = world.CreateObject("Dial").AddComponent<Image>();
  dial.setType(Image::Type::Filled);
  dial.setFillMethod(Image::FillMethod::Radial360);
  dial.setFillOrigin(Image::FillOrigin::Top);
  dial.setFillAmount(0.25f);
  const Rect square{0, 0, 100, 100};
  auto expectPolygon = [](const std::vector<Vector2>& actual, const std::vector<Vector2>& expected) {
    // Stops the comparison when the sizes differ, as the loop indexes both lists by the first
    // one's size.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3) << i;
      EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3) << i;
    }
  };
  // Clockwise from the top: the top right quarter.
  expectPolygon(dial.fillPolygon(square), {{50, 50}, {50, 0}, {100, 0}, {100, 50}});
  dial.setFillClockwise(false);
  expectPolygon(dial.fillPolygon(square), {{50, 50}, {50, 0}, {0, 0}, {0, 50}});
  dial.setFillAmount(0.6f);  // anticlockwise from the top, 36 degrees past the bottom
  // 0.6 of a turn is 216 degrees. The sweep passes both left corners and the bottom, and 36
  // degrees further it meets the bottom edge at 50 + 50 * tan(36 degrees), about 86.3.
  expectPolygon(dial.fillPolygon(square), {{50, 50}, {50, 0}, {0, 0}, {0, 100}, {50 + 50 * std::tan(0.2f * 3.14159265f), 100}});
  dial.setFillAmount(1);
  // A full turn is the plain rectangle, four corners without the centre.
  EXPECT_EQ(dial.fillPolygon(square).size(), 4u);
}

TEST(PictureTest, PixelsMustMatchTheSize) {
  engine::Picture picture(2, 2);
  // Four bytes per pixel, all zero at first, so a new picture is transparent.
  EXPECT_EQ(picture.pixels().size(), 16u);
  EXPECT_EQ(picture.pixel(1, 1), engine::Color::clear());
  Debug::Capture log;
  // 3 x 1 pixels need 12 bytes and 8 are given. A refused call logs one line and leaves size and
  // pixels as they were.
  EXPECT_FALSE(picture.setPixels(3, 1, std::vector<std::uint8_t>(8)));
  EXPECT_FALSE(picture.setPixels(-1, 1, {}));
  EXPECT_EQ(picture.width(), 2);
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(picture.setPixels(1, 1, {255, 0, 0, 255}));
  EXPECT_EQ(picture.pixel(0, 0), engine::Color::rgb(255, 0, 0));
  // Inside the old 2 x 2 picture but outside the new one; reading outside gives the clear colour
  // instead of failing.
  EXPECT_EQ(picture.pixel(1, 0), engine::Color::clear());
}

// A 6 x 5 picture whose rows 1 to 3 are equal and whose columns 2 to 4 are equal (in every
// row), with a lone odd pixel that keeps row 4 apart from row 0.
std::vector<std::uint8_t> picturePixelsWithRuns() {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 5; ++y) {
    const bool middle = y >= 1 && y <= 3;
    for (int x = 0; x < 6; ++x) {
      // Columns 2 to 4 all take the shade of column 2, which makes them equal. The highest shade,
      // 40 * 5 + 7 = 207, still fits a byte.
      const int column = x >= 2 && x <= 4 ? 2 : x;
      const auto shade = static_cast<std::uint8_t>(40 * column + (middle ? 7 : 0));
      rgba.insert(rgba.end(), {shade, static_cast<std::uint8_t>(y == 4 && x == 5 ? 9 : 0), 200, 255});
    }
  }
  return rgba;
}

TEST(PictureTest, FoldingStoresEqualRowsAndColumnsOnceAndKeepsEveryPixel) {
  engine::Picture flat;
  ASSERT_TRUE(flat.setPixels(6, 5, picturePixelsWithRuns()));
  // The copy is folded and the original kept, so that the two can be compared pixel by pixel
  // below.
  engine::Picture folded = flat;
  folded.fold();
  EXPECT_EQ(folded.width(), 6);
  EXPECT_EQ(folded.height(), 5);
  EXPECT_EQ(folded.storedWidth(), 4);
  // Entry y is the stored row that picture row y reads from. Rows 1 to 3 share stored row 1 and
  // row 4 gets its own, so 3 rows of 4 stored columns remain, 48 bytes instead of 120.
  EXPECT_EQ(folded.rowSources(), (std::vector<int>{0, 1, 1, 1, 2}));
  EXPECT_EQ(folded.columnSources(), (std::vector<int>{0, 1, 2, 2, 2, 3}));
  EXPECT_EQ(folded.pixels().size(), 4u * 3u * 4u);
  // The loops run one pixel past the edges, since coordinates outside must not be looked up in the
  // source lists.
  for (int y = -1; y <= 5; ++y) {
    for (int x = -1; x <= 6; ++x) EXPECT_EQ(folded.pixel(x, y), flat.pixel(x, y)) << x << ", " << y;
  }
}

// A 5 x 4 picture that mirrors itself left to right (column 3 repeats column 1, column 4
// column 0) and whose last row repeats its first: folding stores what repeats apart once too.
TEST(PictureTest, FoldingStoresRepeatedRowsAndColumnsThatAreNotNeighboursOnce) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Gives 0, 1, 2, 1, 0 across the row, and y % 3 below brings row 3 back to the value of row
      // 0.
      const int mirrored = x <= 2 ? x : 4 - x;
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(50 * mirrored), static_cast<std::uint8_t>(y % 3 * 60), 9, 255});
    }
  }
  engine::Picture flat;
  ASSERT_TRUE(flat.setPixels(5, 4, rgba));
  engine::Picture folded = flat;
  folded.fold();
  EXPECT_EQ(folded.storedWidth(), 3);
  EXPECT_EQ(folded.rowSources(), (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(folded.columnSources(), (std::vector<int>{0, 1, 2, 1, 0}));
  // Three stored rows of three columns at four bytes each, 36 bytes for 20 pixels that would take
  // 80.
  EXPECT_EQ(folded.pixels().size(), 3u * 3u * 4u);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(folded.pixel(x, y), flat.pixel(x, y)) << x << ", " << y;
  }
}

// A 4 x 3 picture whose second column and row stand for a straight middle: repeating them is
// stored as folding the whole larger picture would store it, and shows the same pixels.
TEST(PictureTest, RepeatingColumnsAndRowsStoresWhatFoldingTheLargerPictureStores) {
  std::vector<std::uint8_t> corners;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) corners.insert(corners.end(), {static_cast<std::uint8_t>(x == 3 ? 0 : 30 * x), static_cast<std::uint8_t>(50 * y), 7, 255});
  }
  const std::vector<int> columns{0, 1, 1, 1, 2, 3};
  const std::vector<int> rows{0, 1, 1, 2, 1};
  std::vector<std::uint8_t> larger;
  for (const int y : rows) {
    for (const int x : columns) {
      const auto at = corners.begin() + (y * 4 + x) * 4;
      larger.insert(larger.end(), at, at + 4);
    }
  }
  engine::Picture expected;
  ASSERT_TRUE(expected.setPixels(6, 5, larger));
  expected.fold();

  engine::Picture repeated;
  ASSERT_TRUE(repeated.setPixels(4, 3, corners));
  ASSERT_TRUE(repeated.repeat(columns, rows));
  EXPECT_EQ(repeated.width(), 6);
  EXPECT_EQ(repeated.height(), 5);
  EXPECT_EQ(repeated.storedWidth(), expected.storedWidth());
  EXPECT_EQ(repeated.pixels(), expected.pixels());
  EXPECT_EQ(repeated.columnSources(), expected.columnSources());
  EXPECT_EQ(repeated.rowSources(), expected.rowSources());
}

TEST(PictureTest, RepeatingColumnsOrRowsThePictureLacksLeavesItUnchanged) {
  const std::vector<int> tooMany(engine::Picture::kMaxEdge + 1, 0);
  const struct {
    const char* what;
    std::vector<int> columns;
    std::vector<int> rows;
  } cases[] = {
      {"no column", {}, {0}},
      {"no row", {0}, {}},
      {"a column before the first", {-1, 0}, {0}},
      {"a column past the last", {0, 6}, {0}},
      {"a row past the last", {0}, {5}},
      {"too many rows", {0}, tooMany},
  };
  for (const auto& c : cases) {
    engine::Picture picture;
    ASSERT_TRUE(picture.setPixels(6, 5, picturePixelsWithRuns()));
    const engine::Debug::Capture log;
    EXPECT_FALSE(picture.repeat(c.columns, c.rows)) << c.what;
    EXPECT_TRUE(log.contains("cannot repeat")) << c.what;
    EXPECT_EQ(picture.width(), 6) << c.what;
    EXPECT_EQ(picture.height(), 5) << c.what;
    EXPECT_TRUE(picture.rowSources().empty()) << c.what;
  }
}

TEST(PictureTest, NewPixelsReplaceAFoldedPicture) {
  engine::Picture picture;
  ASSERT_TRUE(picture.setPixels(6, 5, picturePixelsWithRuns()));
  picture.fold();
  ASSERT_TRUE(picture.setPixels(1, 2, {1, 2, 3, 4, 5, 6, 7, 8}));
  // Empty lists mean that rows and columns are stored as they are. Lists left from the 6 x 5
  // picture would send lookups to the wrong pixels of the new one.
  EXPECT_TRUE(picture.rowSources().empty());
  EXPECT_TRUE(picture.columnSources().empty());
  EXPECT_EQ(picture.storedWidth(), 1);
  // Pixels are given row by row, so the second four bytes belong to the second row.
  EXPECT_EQ(picture.pixel(0, 1), engine::Color::rgb(5, 6, 7, 8));
}

}  // namespace
