#include "app/render/PixelBuffer.h"
#include "app/render/FrameDigest.h"

#include <gtest/gtest.h>

namespace {

using ripen::app::PixelBuffer;

PixelBuffer filled(int width, int height, engine::Color color) {
  PixelBuffer picture(width, height);
  picture.fill(color);
  return picture;
}

TEST(PixelBufferDigest, EqualPicturesShareItAndAnyChangeMovesIt) {
  const PixelBuffer base = filled(8, 6, {0.2f, 0.4f, 0.6f, 1.0f});
  EXPECT_EQ(base.digest(), filled(8, 6, {0.2f, 0.4f, 0.6f, 1.0f}).digest());

  PixelBuffer onePixel = base;
  onePixel.row(5)[7 * 4 + 3] ^= 1;  // the alpha of the last pixel
  PixelBuffer firstByte = base;
  firstByte.data()[0] ^= 0x80;
  struct Case {
    const char* what;
    PixelBuffer picture;
  };
  // Both 8 x 6 and 6 x 8 hold 48 pixels of one colour, so only the dimensions can tell those two
  // digests apart.
  const Case cases[] = {
      {"one bit of the last pixel", onePixel},
      {"the first byte", firstByte},
      {"the same bytes in another shape", filled(6, 8, {0.2f, 0.4f, 0.6f, 1.0f})},
      {"another colour", filled(8, 6, {0.2f, 0.4f, 0.6f, 0.5f})},
  };
  for (const Case& c : cases) EXPECT_NE(c.picture.digest(), base.digest()) << c.what;
}

TEST(PixelBufferDigest, EmptyPicturesOfDifferentShapesDiffer) {
  // Neither picture has a pixel, so the digests can differ only through width and height.
  EXPECT_NE(PixelBuffer(0, 5).digest(), PixelBuffer(5, 0).digest());
  EXPECT_EQ(PixelBuffer().digest(), PixelBuffer(0, 0).digest());
}

// Kept row by row over frames that change in parts, it is the digest of the whole frame each
// time: parts changed, a change given with more than changed, and a new size.
TEST(FrameDigestTest, FollowsAFrameChangedInPartsAsItsWholeDigest) {
  using ripen::app::PixelRect;
  ripen::app::FrameDigest kept;
  PixelBuffer frame = filled(40, 30, {0.9f, 0.9f, 0.8f, 1});
  EXPECT_EQ(kept.update(frame, {}), frame.digest());
  struct Step {
    const char* what;
    PixelRect drawn;
    PixelRect told;
  };
  const Step steps[] = {
      {"a piece in the middle", {10, 10, 5, 5}, {10, 10, 5, 5}},
      {"the last row's last pixel", {39, 29, 1, 1}, {39, 29, 1, 1}},
      {"told more than drawn, beyond the frame too", {0, 0, 3, 3}, {-5, -5, 60, 12}},
  };
  for (const Step& step : steps) {
    const std::uint64_t before = frame.digest();
    frame.fill(step.drawn, {0.1f, 0.2f, 0.3f, 1});
    const std::uint64_t digest = kept.update(frame, {&step.told, 1});
    EXPECT_EQ(digest, frame.digest()) << step.what;
    EXPECT_NE(digest, before) << step.what;
  }
  frame = filled(30, 40, {0.9f, 0.9f, 0.8f, 1});
  EXPECT_EQ(kept.update(frame, {}), frame.digest()) << "a new size";
}

}  // namespace
