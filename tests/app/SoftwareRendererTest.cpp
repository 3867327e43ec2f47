/*
 * Draws small display lists into a pixel buffer and inspects the pixels. A list is filled with
 * shapes or text on a layer, sorted where the order matters, and rendered over a background
 * colour. The text tests are built only with SDL.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/BestTextRenderer.h"
#include "app/render/SoftwareRenderer.h"

namespace {

using ripen::app::DisplayList;
using ripen::app::FillCircle;
using ripen::app::PixelBuffer;
using ripen::app::ScreenRect;
using ripen::app::SoftwareRenderer;
using ripen::app::TextRun;

TEST(SoftwareRendererTest, LaterItemsPaintOverEarlierOnesAfterSorting) {
  auto text = ripen::app::makeTextRenderer();
  SoftwareRenderer renderer(*text);
  DisplayList list;
  // The blue circle is added first but on the Interface layer. Without the sort, the red World
  // circle would be painted over it.
  list.add(DisplayList::Layer::Interface, 0, FillCircle{{10, 10}, 8, engine::Color{0, 0, 1, 1}});
  list.add(DisplayList::Layer::World, 0, FillCircle{{10, 10}, 8, engine::Color{1, 0, 0, 1}});
  list.sort();
  PixelBuffer frame(20, 20);
  renderer.render(list, engine::Color::black(), frame);
  EXPECT_EQ(frame.at(10, 10), (PixelBuffer::Rgba{0, 0, 255, 255}));
  // This corner lies outside the radius of 8, so it shows the background.
  EXPECT_EQ(frame.at(0, 19), (PixelBuffer::Rgba{0, 0, 0, 255}));
}

#if RIPEN_WITH_SDL
int litPixelsIn(const PixelBuffer& frame, ScreenRect box) {
  int lit = 0;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.bottom()); ++y) {
    // Counts pixels brighter than half, which leaves out faint edges of the white glyphs. The
    // box's right and bottom edges are exclusive.
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.right()); ++x) lit += frame.at(x, y).r > 128;
  }
  return lit;
}

TEST(SoftwareRendererTest, TextIsDrawnInsideItsBoxByAlignment) {
  auto text = ripen::app::makeTextRenderer();
  SoftwareRenderer renderer(*text);
  PixelBuffer frame(200, 60);
  struct Case {
    TextRun::Align align;
    ScreenRect inked;
    ScreenRect blank;
  };
  // The 20 pixels between each inked and blank area are not checked. The frame is reused, so the
  // second case also needs render() to wipe the text that the first one left on the left side.
  const Case cases[] = {
      {TextRun::Align::Start, {0, 0, 100, 60}, {120, 0, 80, 60}},
      {TextRun::Align::End, {100, 0, 100, 60}, {0, 0, 80, 60}},
  };
  for (const Case& c : cases) {
    DisplayList list;
    TextRun run;
    run.text = "Ripen";
    run.pixelSize = 24;
    run.color = engine::Color::white();
    run.box = {0, 0, 200, 60};
    run.horizontal = c.align;
    list.add(DisplayList::Layer::Interface, 0, run);
    renderer.render(list, engine::Color::black(), frame);
    EXPECT_GT(litPixelsIn(frame, c.inked), 50);
    EXPECT_EQ(litPixelsIn(frame, c.blank), 0);
  }
}

// A label scaled without limit (or to nothing) is drawn at the largest size or not at all,
// never with sizes or places that overflow an int.
TEST(SoftwareRendererTest, TextOfAbsurdSizeOrPlaceIsBoundedOrSkipped) {
  auto text = ripen::app::makeTextRenderer();
  SoftwareRenderer renderer(*text);
  PixelBuffer frame(100, 100);
  struct Case {
    float pixelSize;
    ScreenRect box;
  };
  // Huge sizes and far-off places are tried as well as NaN, which compares false with everything
  // and so slips through simple range checks.
  const Case cases[] = {
      {1e30f, {0, 0, 1e30f, 1e30f}},
      {24, {-1e30f, -1e30f, 1e30f, 1e30f}},
      {std::nanf(""), {0, 0, 100, 100}},
      {24, {std::nanf(""), 0, 100, 100}},
  };
  for (const Case& c : cases) {
    DisplayList list;
    TextRun run;
    run.text = "E";
    run.pixelSize = c.pixelSize;
    run.color = engine::Color::white();
    run.box = c.box;
    list.add(DisplayList::Layer::Interface, 0, run);
    renderer.render(list, engine::Color::black(), frame);
  }
  // No pixel is compared: the test passes when each render call returns.
  SUCCEED();
}
#endif

}  // namespace
