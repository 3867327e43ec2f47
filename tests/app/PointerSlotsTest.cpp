#include <gtest/gtest.h>

#if RIPEN_WITH_SDL
#include "app/sdl/PointerSlots.h"

namespace {

using ripen::app::PointerSlots;

TEST(PointerSlotsTest, FingersTakeTheLowestFreeNumberAndGiveItBack) {
  PointerSlots slots(1, 3);
  EXPECT_EQ(slots.take(1001), 1);
  EXPECT_EQ(slots.take(1002), 2);
  EXPECT_EQ(slots.take(1001), 1);  // the same finger again
  EXPECT_EQ(slots.release(1001), 1);
  EXPECT_EQ(slots.find(1001), std::nullopt);
  EXPECT_EQ(slots.take(1003), 1);  // the freed number first
  EXPECT_EQ(slots.take(1004), 3);
  EXPECT_EQ(slots.take(1005), std::nullopt);  // all taken: the finger is ignored
  EXPECT_EQ(slots.find(1005), std::nullopt);
  EXPECT_EQ(slots.release(1005), std::nullopt);
  EXPECT_EQ(slots.find(1002), 2);
}

}  // namespace
#endif
