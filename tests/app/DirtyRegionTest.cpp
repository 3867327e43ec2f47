#include <gtest/gtest.h>

#include <vector>

#include "app/render/DirtyRegion.h"

namespace {

using ripen::app::DirtyRegion;
using ripen::app::PixelRect;

TEST(DirtyRegionTest, JoinsWhatOverlapsOrCostsNothingMoreAndKeepsTheRestApart) {
  struct Case {
    const char* what;
    std::vector<PixelRect> added;
    std::vector<PixelRect> expected;
  };
  const Case cases[] = {
      {"empty rectangles add nothing", {{5, 5, 0, 10}, {5, 5, 10, -1}}, {}},
      {"a piece dragged a little: old and new place overlap", {{10, 10, 20, 20}, {14, 12, 20, 20}}, {{10, 10, 24, 22}}},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
      {"far apart", {{0, 0, 10, 10}, {100, 100, 10, 10}}, {{0, 0, 10, 10}, {100, 100, 10, 10}}},
      {"a third joins the two it bridges",
       {{0, 0, 10, 10}, {30, 0, 10, 10}, {5, 0, 30, 10}},
       {{0, 0, 40, 10}}},
  };
  for (const Case& c : cases) {
    DirtyRegion region;
    for (const PixelRect& r : c.added) region.add(r);
    EXPECT_EQ(region.rects(), c.expected) << c.what;
  }
}

TEST(DirtyRegionTest, TooManyPartsBecomeTheirBoundingRectangle) {
  DirtyRegion region;
  for (int i = 0; i <= static_cast<int>(DirtyRegion::kMaxRects); ++i) region.add({i * 20, i * 30, 5, 5});
  const int last = static_cast<int>(DirtyRegion::kMaxRects);
  EXPECT_EQ(region.rects(), (std::vector<PixelRect>{{0, 0, last * 20 + 5, last * 30 + 5}}));
  EXPECT_EQ(region.area(), (last * 20 + 5) * (last * 30 + 5));
}

}  // namespace
