/*
 * Checks that a video player turns elapsed time into frames, reports frame changes and
 * completions, and obeys the visibility of its object. The clips are generated so that the red
 * value of a frame is its number, which lets the fixture record the frames shown simply by reading
 * the first byte of the pixels. Time moves only through frames(), in steps of half a clip frame by
 * default.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/core/FrameSystems.h"
#include "engine/media/VideoPlayer.h"
#include "engine/core/World.h"

namespace {

using engine::Debug;
using engine::GameObject;
using engine::VideoClip;
using engine::VideoPlayer;
using engine::World;

// Frame i of a 2x1 clip has red = i in both pixels.
std::shared_ptr<const VideoClip> numbered(int frames, float fps = 8) {
  return VideoClip::fromGenerator("numbered", 2, 1, fps, frames, [](int index, std::uint8_t* rgba) {
    for (int p = 0; p < 2; ++p) {
      // One byte holds the number, so frames can be told apart only up to index 255.
      rgba[p * 4] = static_cast<std::uint8_t>(index);
      rgba[p * 4 + 1] = rgba[p * 4 + 2] = 0;
      rgba[p * 4 + 3] = 255;
    }
  });
}

class VideoPlayerTest : public ::testing::Test {
 protected:
  VideoPlayerTest() {
    player.onFrameChanged().add([this](const VideoPlayer& p) { shown.push_back(p.pixels()[0]); });
    player.onCompleted().add([this](VideoPlayer&) { ++completions; });
  }
  // 0.0625 s is half a frame at the default 8 fps, and exact in binary, so steps add up to frame
  // borders without rounding.
  void frames(int count, float dt = 0.0625f) {
    for (int i = 0; i < count; ++i) engine::stepAnimation(world, dt);
  }

  World world;
  GameObject& screen = world.CreateObject("VideoT");
  VideoPlayer& player = screen.AddComponent<VideoPlayer>();
  std::vector<int> shown;
  int completions = 0;
};

TEST_F(VideoPlayerTest, AdvancesFramesWithTimeAndCompletesOnceAtTheEnd) {
  player.setClip(numbered(3));
  player.Play();
  EXPECT_EQ(shown, (std::vector<int>{0})) << "the first frame shows at once";
  frames(1);
  EXPECT_EQ(player.frame(), 0);
  frames(1);
  EXPECT_EQ(shown, (std::vector<int>{0, 1}));
  // Five steps in all give 0.3125 s. Frame 2 began at 0.25 s and the clip ends at 3 / 8 = 0.375 s,
  // so it is still playing; the next step reaches the end.
  frames(3);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(completions, 0);
  frames(1);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(player.pixels()[0], 2) << "the last frame stays";
  frames(4);
  EXPECT_EQ(completions, 1);
}

TEST_F(VideoPlayerTest, LoopingClipWrapsAndReportsEveryLoop) {
  player.setClip(numbered(2));
  player.setLooping(true);
  player.Play();
  frames(9);  // 0.5625 s of a 0.25 s clip
  EXPECT_TRUE(player.isPlaying());
  // The two-frame clip wraps at 0.25 s and at 0.5 s, and each wrap counts as a completion though
  // playback goes on.
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1, 0}));
}

TEST_F(VideoPlayerTest, HidingStopsAndShowingRestartsFromTheFirstFrame) {
  player.setClip(numbered(5));
  player.setPlayOnAwake(true);
  screen.SetActive(false);
  screen.SetActive(true);
  EXPECT_TRUE(player.isPlaying());
  frames(4);
  // Four steps are 0.25 s, the start of frame 2.
  EXPECT_EQ(player.frame(), 2);
  screen.SetActive(false);
  EXPECT_FALSE(player.isPlaying());
  frames(4);
  screen.SetActive(true);
  // The time spent hidden does not count, and the player does not resume at frame 2 but begins
  // again.
  EXPECT_EQ(player.frame(), 0);
  EXPECT_FLOAT_EQ(player.time(), 0);
}

TEST_F(VideoPlayerTest, BadClipsPlayAsTransparentOrEmpty) {
  Debug::Capture capture;
  // A 1 x 1 frame needs 4 bytes, one for each of red, green, blue and alpha. The second has only
  // 1, so it is shown as zeros, which is fully transparent, and a message is logged.
  auto ragged = VideoClip::fromFrames("ragged", 1, 1, 8, {{1, 2, 3, 4}, {9}});
  player.setClip(ragged);
  player.Play();
  EXPECT_EQ(player.pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  frames(2);
  EXPECT_EQ(player.pixels(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_TRUE(capture.contains("frame 1 has 1 bytes instead of 4"));

  // With a width of 0 there are no pixels to show; Play must cope with that and not stay playing.
  player.setClip(VideoClip::fromFrames("empty", 0, 4, 30, {}));
  EXPECT_TRUE(capture.contains("VideoClip 'empty'"));
  player.Play();
  frames(1);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_TRUE(player.pixels().empty());
}

TEST_F(VideoPlayerTest, PlayIsRefusedWhileHidden) {
  player.setClip(numbered(3));
  screen.SetActive(false);
  Debug::Capture capture;
  player.Play();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_TRUE(capture.contains("cannot play while disabled or hidden"));
}

}  // namespace
