/*
 * Compares digests of small pictures: equal size and bytes give the same digest, while a changed
 * bit, colour or shape gives another.
 */
#include "app/render/PixelBuffer.h"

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

}  // namespace
