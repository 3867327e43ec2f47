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

namespace {

TEST(KeyboardTest, ATakenPressIsGoneForTheRestOfItsFrame) {
  engine::World world;
  engine::Keyboard& keys = engine::Keyboard::of(world);
  engine::Time& time = engine::Time::of(world);
  keys.press("Enter");
  EXPECT_FALSE(keys.take("Enter")) << "not before the next frame";
  time.advance(0.1f);
  EXPECT_TRUE(keys.take("Enter"));
  EXPECT_FALSE(keys.GetKeyDown("Enter")) << "a later reader of the frame does not see it";
  EXPECT_FALSE(keys.take("Enter"));
  EXPECT_FALSE(keys.anyKeyDown() && keys.GetKeyDown("Enter"));
}

}  // namespace
