#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <random>
#include <utility>
#include <vector>

#include "app/render/PngFile.h"
#include "app/render/Rasterizer.h"
#include "app/render/SoftwareRenderer.h"
#include "engine/render/Picture.h"
#include "tests/support/TempFolder.h"

namespace {

using ripen::app::DisplayList;
using ripen::app::FillCircle;
using ripen::app::FillPolygon;
using ripen::app::PixelBuffer;
using ripen::app::Rasterizer;
using ripen::app::ScreenPoint;
using Rgba = PixelBuffer::Rgba;

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};

class RasterizerTest : public ::testing::Test {
 protected:
  RasterizerTest() : frame(20, 20), raster(frame) { frame.fill(kBlack); }
  // Declared before raster, because members are built in this order and raster is constructed from
  // the frame.
  PixelBuffer frame;
  Rasterizer raster;
};

TEST_F(RasterizerTest, PolygonFillsInsideOnlyWithPartialCoverageOnEdges) {
  // A square from (4, 4) to (10.5, 10): the column at x = 10 is half covered.
  const std::array<ScreenPoint, 4> square{{{4, 4}, {10.5f, 4}, {10.5f, 10}, {4, 10}}};
  raster.fillPolygon(square, kRed);
  EXPECT_EQ(frame.at(5, 5), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(frame.at(3, 5), (Rgba{0, 0, 0, 255}));
  // The lower edge lies exactly on y = 10, so row 10 gets no coverage at all.
  EXPECT_EQ(frame.at(5, 10), (Rgba{0, 0, 0, 255}));
  // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
  EXPECT_NEAR(frame.at(10, 5).r, 128, 1);
}

TEST_F(RasterizerTest, NonConvexOutlineLeavesItsNotchEmpty) {
  // A "U": the notch between x = 8 and 12 above y = 12 stays empty.
  const std::array<ScreenPoint, 8> u{{{4, 4}, {8, 4}, {8, 12}, {12, 12}, {12, 4}, {16, 4}, {16, 16}, {4, 16}}};
  raster.fillPolygon(u, kRed);
  EXPECT_EQ(frame.at(10, 6).r, 0);
  EXPECT_EQ(frame.at(6, 6).r, 255);
  EXPECT_EQ(frame.at(14, 6).r, 255);
  EXPECT_EQ(frame.at(10, 14).r, 255);
}

// The coverage a polygon should give pixel (x, y): for each of the four sub-scanlines, the part
// of [x, x + 1) where the winding number is not zero, a quarter each.
float expectedCoverage(const std::vector<ScreenPoint>& outline, int x, int y) {
  float cover = 0;
  for (int s = 0; s < 4; ++s) {
    // The samples sit in the middle of each quarter: y + 0.125, 0.375, 0.625 and 0.875.
    const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / 4;
    std::vector<std::pair<float, int>> crossings;
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const ScreenPoint a = outline[i];
      const ScreenPoint b = outline[(i + 1) % outline.size()];
      // The range is half-open, so a corner shared by two edges is counted once when a sample line
      // passes through it. Level edges are skipped, which also keeps the division below from
      // dividing by zero.
      if (a.y == b.y || sy < std::min(a.y, b.y) || sy >= std::max(a.y, b.y)) continue;
      crossings.push_back({a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y), a.y < b.y ? 1 : -1});
    }
    // Spans are taken between neighbouring crossings, so these must run from left to right.
    // Crossings at the same x form a span of no width and add nothing.
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].second;
      const float from = std::max(crossings[i].first, static_cast<float>(x));
      const float to = std::min(crossings[i + 1].first, static_cast<float>(x + 1));
      // For a span from 4 to 10.5, pixel 10 gets 0.5 / 4 = 0.125 from each sub-scanline, 0.5 over
      // all four.
      if (winding != 0 && to > from) cover += (to - from) / 4;
    }
  }
  // The spans of one sub-scanline do not overlap, so the sum can pass 1 only by float rounding.
  return std::min(cover, 1.0f);
}

// Random outlines, convex or not, crossing themselves or not, some beyond the edges, in
// translucent colours over a grey: every pixel as the coverage rule says.
TEST(RasterizerCoverageTest, EveryPixelOfRandomOutlinesIsCoveredAsTheRuleSays) {
  // The fixed seed makes a run repeatable, so a round number in a failure message leads back to
  // the same outline.
  std::mt19937 random(5);
  // Reaches 4 pixels past each side of the 32 x 32 frame, so clipping is exercised as well.
  std::uniform_real_distribution<float> coordinate(-4, 36);
  std::uniform_int_distribution<int> corners(3, 9);
  for (int round = 0; round < 200; ++round) {
    PixelBuffer frame(32, 32);
    frame.fill({0.5f, 0.5f, 0.5f, 1});
    Rasterizer raster(frame);
    std::vector<ScreenPoint> outline(static_cast<std::size_t>(corners(random)));
    for (ScreenPoint& p : outline) p = {coordinate(random), coordinate(random)};
    const float alpha = round % 2 ? 1.0f : 0.6f;
    raster.fillPolygon(outline, {1, 0, 0, alpha});
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const float a = alpha * expectedCoverage(outline, x, y);
        // Blends over the grey, whose 0.5 is stored as 128. A fully covered pixel at alpha 0.6
        // should have red 128 * 0.4 + 255 * 0.6 = 204.2 and green 51.2; the tolerance of 1.5
        // absorbs rounding to bytes.
        const float red = 128 * (1 - a) + 255 * a;
        ASSERT_NEAR(frame.at(x, y).r, red, 1.5f) << "round " << round << ", pixel " << x << ", " << y;
        ASSERT_NEAR(frame.at(x, y).g, 128 * (1 - a), 1.5f) << "round " << round << ", pixel " << x << ", " << y;
      }
    }
  }
}

TEST_F(RasterizerTest, ShapesPartlyOrWhollyOffScreenAreClippedWithoutHarm) {
  const std::array<ScreenPoint, 3> huge{{{-1000, -1000}, {1000, -1000}, {0, 1000}}};
  raster.fillPolygon(huge, kRed);
  EXPECT_EQ(frame.at(10, 0).r, 255);
  const std::array<ScreenPoint, 3> away{{{100, 100}, {120, 100}, {110, 120}}};
  raster.fillPolygon(away, engine::Color{0, 1, 0, 1});
  raster.fillCircle({-50, -50}, 5, engine::Color{0, 1, 0, 1});
  // The pixel is red by now, so any green here would have come from one of the two shapes that lie
  // wholly outside.
  EXPECT_EQ(frame.at(10, 0).g, 0);
  // One NaN corner must not make the polygon paint pixel (2, 4), which would be inside if that
  // corner's x were 0, for example.
  const std::array<ScreenPoint, 3> broken{{{0, 0}, {std::nanf(""), 5}, {5, 5}}};
  raster.fillPolygon(broken, engine::Color{0, 1, 0, 1});
  EXPECT_EQ(frame.at(2, 4).g, 0);
}

// A shape scaled far beyond the screen (a camera zoomed in without limit) has coordinates
// that no int can hold; the parts on screen are still drawn.
TEST_F(RasterizerTest, CoordinatesBeyondTheIntegerRangeAreClippedToo) {
  const std::array<ScreenPoint, 4> vast{{{-1e20f, -1e20f}, {1e20f, -1e20f}, {1e20f, 1e20f}, {-1e20f, 1e20f}}};
  raster.fillPolygon(vast, kRed);
  EXPECT_EQ(frame.at(0, 0).r, 255);
  EXPECT_EQ(frame.at(19, 19).r, 255);
  raster.fillCircle({10, 10}, 1e20f, engine::Color{0, 1, 0, 1});
  EXPECT_EQ(frame.at(10, 10).g, 255);
  // Here the centre is out of range rather than the radius; the circle lies far to the left and
  // must leave no blue.
  raster.fillCircle({-1e20f, 10}, 5, engine::Color{0, 0, 1, 1});
  EXPECT_EQ(frame.at(10, 10).b, 0);
}

TEST_F(RasterizerTest, CircleCoversItsDiscAndTranslucentColourBlends) {
  raster.fillCircle({10, 10}, 5, engine::Color{1, 1, 1, 0.5f});
  EXPECT_NEAR(frame.at(10, 10).r, 128, 1);
  EXPECT_EQ(frame.at(10, 10).a, 255);
  // This pixel's centre is 6.5 above the circle's centre, beyond the radius of 5.
  EXPECT_EQ(frame.at(10, 3).r, 0);
  EXPECT_EQ(frame.at(17, 17).r, 0);
}

TEST_F(RasterizerTest, PictureScalesIntoItsRectAndRespectsTheClip) {
  // A 2 x 1 picture: red left, blue right, drawn 8 x 4 at (2, 2), clipped to its left half.
  const std::array<std::uint8_t, 8> pixels{255, 0, 0, 255, 0, 0, 255, 255};
  // Each source pixel becomes 4 columns wide: red fills x = 2 to 5, blue x = 6 to 9. The clip ends
  // after x = 5, so the pixel at x = 8 stays black until the second draw widens the clip.
  raster.drawPicture({pixels.data(), 2, 1}, {2, 2, 8, 4}, engine::Color::white(), {2, 2, 4, 4});
  EXPECT_EQ(frame.at(3, 3), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(frame.at(8, 3), (Rgba{0, 0, 0, 255}));
  raster.drawPicture({pixels.data(), 2, 1}, {2, 2, 8, 4}, engine::Color::white(), {0, 0, 20, 20});
  EXPECT_EQ(frame.at(8, 3), (Rgba{0, 0, 255, 255}));
}

// Random shapes of every kind, translucent, over a frame that already holds a picture: drawn
// under a clip, the pixels inside it are those of the unclipped drawing and no pixel outside
// changes; unclipped, no pixel outside the shape's bounds changes.
TEST(RasterizerClipTest, ClippedShapesDrawTheSamePixelsInsideAndNoneOutside) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(-6, 38);
  std::uniform_real_distribution<float> unit(0, 1);
  std::uniform_int_distribution<int> edge(0, 32);
  const std::array<std::uint8_t, 16> picture{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 40, 255, 255, 0, 255};
  ripen::app::AlphaMask mask{5, 3, {0, 80, 255, 80, 0, 40, 255, 255, 255, 40, 0, 80, 255, 80, 0}};
  PixelBuffer ground(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      std::uint8_t* p = ground.row(y) + x * 4;
      p[0] = static_cast<std::uint8_t>(x * 8);
      p[1] = static_cast<std::uint8_t>(y * 8);
      p[2] = 90;
      p[3] = static_cast<std::uint8_t>(x < 16 ? 255 : 160);
    }
  }
  for (int round = 0; round < 400; ++round) {
    const engine::Color color{unit(random), unit(random), unit(random), 0.3f + 0.7f * unit(random)};
    const ScreenPoint at{coordinate(random), coordinate(random)};
    const ripen::app::ScreenRect box{at.x, at.y, 20 * unit(random) + 0.5f, 20 * unit(random) + 0.5f};
    std::vector<ScreenPoint> outline(3 + static_cast<std::size_t>(round % 5));
    for (ScreenPoint& p : outline) p = {coordinate(random), coordinate(random)};
    const int mx = static_cast<int>(at.x);
    const int my = static_cast<int>(at.y);
    const auto draw = [&](Rasterizer& raster) {
      switch (round % 4) {
        case 0: raster.fillPolygon(outline, color); break;
        case 1: raster.fillCircle(at, box.width / 2, color); break;
        case 2: raster.drawPicture({picture.data(), 2, 2}, box, color, {0, 0, 24, 30}); break;
        default: raster.drawMask(mask, mx, my, color, {0, 0, 32, 28}); break;
      }
    };
    const auto bounds = [&](const Rasterizer& raster) {
      switch (round % 4) {
        case 0: return raster.polygonBounds(outline, color);
        case 1: return raster.circleBounds(at, box.width / 2, color);
        case 2: return raster.pictureBounds({picture.data(), 2, 2}, box, {0, 0, 24, 30});
        default: return raster.maskBounds(mask, mx, my, color, {0, 0, 32, 28});
      }
    };
    PixelBuffer whole = ground;
    Rasterizer wholeRaster(whole);
    draw(wholeRaster);
    const ripen::app::PixelRect reach = bounds(wholeRaster);
    const int x0 = edge(random);
    const int y0 = edge(random);
    const ripen::app::PixelRect clip{x0, y0, edge(random) - x0 / 2, edge(random) - y0 / 2};
    PixelBuffer clipped = ground;
    Rasterizer clippedRaster(clipped);
    clippedRaster.setClip(clip);
    draw(clippedRaster);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const bool inClip = clip.intersects({x, y, 1, 1});
        const bool inReach = reach.intersects({x, y, 1, 1});
        ASSERT_EQ(clipped.at(x, y), inClip ? whole.at(x, y) : ground.at(x, y)) << "round " << round << ", pixel " << x << ", " << y;
        if (!inReach) {
          ASSERT_EQ(whole.at(x, y), ground.at(x, y)) << "round " << round << ", pixel " << x << ", " << y;
        }
      }
    }
  }
}

TEST(FoldedPictureTest, DrawsTheSameFrameAsTheUnfoldedPicture) {
  // A 40 x 30 picture of a rounded white box on a tinted ground: long runs of equal rows and
  // columns through its straight middle, none across its corners.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const float dx = std::max({6.0f - static_cast<float>(x), static_cast<float>(x) - 33.0f, 0.0f});
      const float dy = std::max({6.0f - static_cast<float>(y), static_cast<float>(y) - 23.0f, 0.0f});
      const auto alpha = static_cast<std::uint8_t>(std::clamp(255.0f * (7.0f - std::hypot(dx, dy)), 0.0f, 255.0f));
      rgba.insert(rgba.end(), {255, static_cast<std::uint8_t>(255 - y), 255, alpha});
    }
  }
  engine::Picture flat;
  ASSERT_TRUE(flat.setPixels(40, 30, rgba));
  engine::Picture folded = flat;
  folded.fold();
  ASSERT_LT(folded.pixels().size(), flat.pixels().size());
  const ripen::app::PictureRef flatRef{flat.pixels().data(), 40, 30};
  const ripen::app::PictureRef foldedRef{folded.pixels().data(), 40, 30, folded.columnSources().data(),
                                         folded.rowSources().data(), folded.storedWidth()};
  // Untinted at its own size, the unfolded picture's rows are copied where they are opaque.
  for (const engine::Color tint : {engine::Color{0.3f, 0.8f, 0.5f, 0.9f}, engine::Color::white()}) {
    for (const ripen::app::ScreenRect dest : {ripen::app::ScreenRect{3, 2, 40, 30}, ripen::app::ScreenRect{1.5f, 4.25f, 57.3f, 13.7f},
                                              ripen::app::ScreenRect{-9, -5, 71, 49}}) {
      PixelBuffer expected(64, 48);
      PixelBuffer drawn(64, 48);
      expected.fill(kBlack);
      drawn.fill(kBlack);
      Rasterizer(expected).drawPicture(flatRef, dest, tint, {0, 0, 64, 40});
      Rasterizer(drawn).drawPicture(foldedRef, dest, tint, {0, 0, 64, 40});
      EXPECT_TRUE(drawn == expected) << tint.r << ": " << dest.x << ", " << dest.y << ", " << dest.width << " x " << dest.height;
    }
  }
}

TEST(DisplayListTest, WorldByOrderThenInterfaceInInsertionOrder) {
  DisplayList list;
  // Order 0 would fall between -1 and 5, yet this item has to come last, because the layer is
  // compared before the order.
  list.add(DisplayList::Layer::Interface, 0, FillCircle{{1, 1}, 1, kRed});
  list.add(DisplayList::Layer::World, 5, FillCircle{{2, 2}, 1, kRed});
  list.add(DisplayList::Layer::World, -1, FillCircle{{3, 3}, 1, kRed});
  list.add(DisplayList::Layer::World, 5, FillCircle{{4, 4}, 1, kRed});
  list.sort();
  std::vector<float> xs;
  for (const auto& item : list.items()) xs.push_back(std::get<FillCircle>(item.shape).center.x);
  // The centre's x identifies each item. Items 2 and 4 share order 5 and keep the order in which
  // they were added.
  EXPECT_EQ(xs, (std::vector<float>{3, 2, 4, 1}));
}

TEST(PngFileTest, WritesAndReadsBackTheSamePixels) {
  PixelBuffer picture(3, 2);
  picture.fill(engine::Color{0, 0, 1, 1});
  // Red and alpha of the first pixel get values of their own, so swapped channels, a lost alpha or
  // colours multiplied by alpha would show after reading.
  picture.data()[0] = 200;
  picture.data()[3] = 100;
  const TempFolder folder;
  const auto path = folder / "picture.png";
  std::string error;
  ASSERT_TRUE(ripen::app::PngFile::write(path.string(), picture, error)) << error;
  const auto back = ripen::app::PngFile::read(path.string(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->at(0, 0), (Rgba{200, 0, 255, 100}));
  EXPECT_EQ(back->at(2, 1), (Rgba{0, 0, 255, 255}));
}

TEST(PngFileTest, ReportsUnwritableAndUnreadableFiles) {
  std::string error;
  EXPECT_FALSE(ripen::app::PngFile::write("/nonexistent-dir/x.png", PixelBuffer(1, 1), error));
  EXPECT_FALSE(error.empty());
  // Cleared so that the last check sees a message from read, not the one left by write.
  error.clear();
  EXPECT_FALSE(ripen::app::PngFile::read("/nonexistent-dir/x.png", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
