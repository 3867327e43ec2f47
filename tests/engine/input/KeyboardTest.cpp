/*
 * Checks that a key press is held back until time advances and is then reported for exactly one
 * frame. Keyboard and Time work on the same world, so advancing the one moves the other on to its
 * next frame.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "engine/time/Time.h"

namespace {

TEST(KeyboardTest, APressIsSeenForTheWholeOfTheNextFrameOnly) {
  engine::World world;
  engine::Keyboard& keys = engine::Keyboard::of(world);
  engine::Time& time = engine::Time::of(world);
  keys.press("Left");
  EXPECT_FALSE(keys.GetKeyDown("Left")) << "not before the next frame";
  time.advance(0.1f);
  EXPECT_TRUE(keys.GetKeyDown("Left"));
  EXPECT_FALSE(keys.GetKeyDown("Right"));
  keys.press("Right");  // during the frame: for the frame after
  EXPECT_FALSE(keys.GetKeyDown("Right"));
  time.advance(0.1f);
  EXPECT_FALSE(keys.GetKeyDown("Left"));
  EXPECT_TRUE(keys.GetKeyDown("Right"));
  time.advance(0.1f);
  EXPECT_FALSE(keys.GetKeyDown("Right"));
}

}  // namespace
