#include <gtest/gtest.h>

#if RIPEN_WITH_SDL
#include "app/sdl/Letterbox.h"

namespace {

using ripen::app::Letterbox;

TEST(LetterboxTest, ThePortraitPictureFitsCentredWithBarsOnTheOtherSides) {
  struct Case {
    int windowWidth, windowHeight;
    Letterbox expected;
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},      // the game's own size
      {1080, 1920, {0, 0, 1080, 1920}},  // a high-density window of the same shape
      {900, 500, {309, 0, 281, 500}},    // landscape: bars left and right
      {300, 900, {0, 183, 300, 533}},    // taller than the game: bars above and below
      {0, 0, {0, 0, 1, 1}},              // a minimised window still gets a pixel
  };
  for (const Case& c : cases) {
    const Letterbox box = Letterbox::fit(c.windowWidth, c.windowHeight, 540, 960);
    EXPECT_EQ(box.x, c.expected.x) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(box.y, c.expected.y) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(box.width, c.expected.width) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(box.height, c.expected.height) << c.windowWidth << "x" << c.windowHeight;
  }
}

}  // namespace
#endif
