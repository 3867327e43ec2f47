#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/media/AudioRing.h"

namespace {

using engine::AudioRing;

// Writes frames numbered on from `next` (left n, right -n), as a mixer would fill them.
struct Counting {
  float next = 1;
  std::vector<int> calls;
  AudioRing::Fill fill() {
    return [this](float* out, int frames) {
      calls.push_back(frames);
      for (int f = 0; f < frames; ++f, ++next) {
        out[2 * f] = next;
        out[2 * f + 1] = -next;
      }
    };
  }
};

// Reads as the page's worklet does: from the read index, then moves it on.
std::vector<float> readLeft(AudioRing& ring, std::uint32_t frames) {
  std::vector<float> left;
  const std::uint32_t read = ring.word(AudioRing::kRead).load();
  for (std::uint32_t i = 0; i < frames; ++i) left.push_back(ring.samples()[2 * ((read + i) & (ring.capacity() - 1))]);
  ring.word(AudioRing::kRead).store(read + frames);
  return left;
}

TEST(AudioRingTest, CapacityIsAPowerOfTwo) {
  for (const auto& [asked, capacity] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}, {1, 1}, {3, 4}, {4096, 4096}, {4097, 8192}}) {
    EXPECT_EQ(AudioRing(asked).capacity(), capacity) << asked;
  }
}

TEST(AudioRingTest, AFullRingTakesNothingUntilFramesAreRead) {
  AudioRing ring(8);
  Counting source;
  EXPECT_EQ(ring.write(source.fill()), 8u);
  EXPECT_EQ(ring.queued(), 8u);
  EXPECT_EQ(ring.write(source.fill()), 0u);
  EXPECT_EQ(source.calls, (std::vector<int>{8})) << "a full ring does not pull the mixer";
  EXPECT_EQ(readLeft(ring, 3), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(ring.freeFrames(), 3u);
  EXPECT_EQ(ring.write(source.fill()), 3u);
  EXPECT_EQ(readLeft(ring, 8), (std::vector<float>{4, 5, 6, 7, 8, 9, 10, 11})) << "unread frames are never overwritten";
}

TEST(AudioRingTest, FreeSpaceAcrossTheEndIsFilledInTwoPiecesInOrder) {
  AudioRing ring(8);
  Counting source;
  ring.write(source.fill());
  readLeft(ring, 6);
  source.calls.clear();
  EXPECT_EQ(ring.write(source.fill()), 6u);
  EXPECT_EQ(source.calls, (std::vector<int>{6})) << "from the end of the unread frames to the end of the buffer";
  readLeft(ring, 5);
  source.calls.clear();
  EXPECT_EQ(ring.write(source.fill()), 5u);
  EXPECT_EQ(source.calls, (std::vector<int>{2, 3}));
  EXPECT_EQ(readLeft(ring, 8), (std::vector<float>{12, 13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(ring.samples()[2 * 6 + 1], -15.0f) << "frames stay interleaved";
}

TEST(AudioRingTest, CountersWrapAtTheirWidth) {
  AudioRing ring(8);
  ring.word(AudioRing::kWritten).store(0xFFFFFFFDu);
  ring.word(AudioRing::kRead).store(0xFFFFFFFDu);
  Counting source;
  EXPECT_EQ(ring.write(source.fill()), 8u);
  EXPECT_EQ(ring.word(AudioRing::kWritten).load(), 5u);
  EXPECT_EQ(ring.queued(), 8u);
  EXPECT_EQ(readLeft(ring, 8), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(ring.queued(), 0u);
  EXPECT_EQ(ring.freeFrames(), 8u);
}

}  // namespace
