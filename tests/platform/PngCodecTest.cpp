/*
 * Checks that the PNG decoder gives back the pixels that were encoded, and turns down damaged or
 * oversized input with a reason in its error string.
 */
#include <gtest/gtest.h>

#include "platform/PngCodec.h"
#include "tests/support/PngBytes.h"

namespace {

using platform::PngCodec;

TEST(PngCodecTest, APictureComesBackAsItWasEncoded) {
  const std::string bytes = pngBytes(3, 2, 77);
  ASSERT_FALSE(bytes.empty());
  std::string error;
  const auto picture = PngCodec::decode(bytes, 16, error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width(), 3);
  EXPECT_EQ(picture->height(), 2);
  // The pixel at (2, 1) is the last of a 3 by 2 picture, so swapped edges or a wrong row length
  // would show here.
  EXPECT_EQ(picture->pixel(2, 1), engine::Color::rgb(77, 90, 40));
}

TEST(PngCodecTest, BytesThatAreNoWholePngOrTooLargeAreRefusedWithAReason) {
  // At 20 by 10, a cap of 19 is broken by the width alone.
  const std::string good = pngBytes(20, 10);
  const struct {
    const char* name;
    std::string bytes;
    int maxEdge;
  } cases[] = {
      {"empty", "", 64},
      {"text", "<html>not found</html>", 64},
      {"cut short", good.substr(0, good.size() / 2), 64},
      {"wider than the cap", good, 19},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(PngCodec::decode(c.bytes, c.maxEdge, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
