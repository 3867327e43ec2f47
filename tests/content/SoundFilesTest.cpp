/*
 * Loads the game's sound files and checks their format, length, loudness and edges. Both tests
 * load through loadQuietly, which fails the test if anything was logged, and measure loudness with
 * peak. Effects must start and end at exactly zero, while the music only has to join its own start
 * smoothly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/media/WavFile.h"
#include "platform/AssetFolder.h"

namespace {

using engine::AudioClip;

// One file per clip field of the sound and music managers (docs/sounds.md).
const std::vector<std::string> kEffects = {
    "transformSFXs_1", "transformSFXs_2", "transformSFXs_3", "transformSFXs_4", "transformSFXs_5",
    "transformSFXs_6", "transformSFXs_7", "uiIn",            "uiOut",           "uiNeutral",
    "uiDisabled",      "placePiece",      "missplacePiece",  "recycleBin",      "rotateAudiosource",
};
constexpr const char* kMusic = "audioSource";

// The capture must exist before the load to catch its messages. A logged message fails the test,
// but the clip is still returned.
std::shared_ptr<const AudioClip> loadQuietly(const std::string& name, engine::Debug::Capture& capture) {
  auto clip = engine::WavFile::load(platform::AssetFolder::sound(name));
  EXPECT_TRUE(capture.lines().empty()) << name << ": " << (capture.lines().empty() ? "" : capture.lines().front());
  return clip;
}

// Takes absolute values because a wave swings both ways: samples 0.3 and -0.5 give 0.5.
float peak(const AudioClip& clip) {
  float top = 0;
  for (float s : clip.data()) top = std::max(top, std::abs(s));
  return top;
}

TEST(SoundFilesTest, EveryEffectIsShortSoftMonoAndStartsAndEndsInSilence) {
  for (const std::string& name : kEffects) {
    // A fresh capture for each name keeps one file's messages from failing the next.
    engine::Debug::Capture capture;
    const auto clip = loadQuietly(name, capture);
    EXPECT_EQ(clip->channels(), 1) << name;
    EXPECT_EQ(clip->frequency(), 22050) << name;
    EXPECT_GT(clip->length(), 0.04f) << name;
    EXPECT_LT(clip->length(), 1.0f) << name;
    EXPECT_GT(peak(*clip), 0.1f) << name << " is nearly silent";
    EXPECT_LT(peak(*clip), 0.75f) << name << " is too loud";
    EXPECT_EQ(clip->data().front(), 0) << name << " starts with a click";
    EXPECT_EQ(clip->data().back(), 0) << name << " ends with a click";
  }
}

// The music repeats: the step from its last sample to its first must be no larger than the
// steps within it, or every loop clicks.
TEST(SoundFilesTest, MusicIsACalmLoopWithoutAClickWhereItJoins) {
  engine::Debug::Capture capture;
  const auto clip = loadQuietly(kMusic, capture);
  const std::vector<float>& s = clip->data();
  ASSERT_EQ(clip->channels(), 1);
  EXPECT_GT(clip->length(), 20.0f);
  EXPECT_LT(clip->length(), 60.0f);
  EXPECT_LT(peak(*clip), 0.6f);
  // n samples have n - 1 steps. Samples 0, 0.1, 0.3, 0.2 give steps 0.1, 0.2, 0.1 with mean 0.133,
  // so their join of 0.2 passes under the limit of 0.267.
  std::vector<float> steps(s.size() - 1);
  for (std::size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::abs(s[i + 1] - s[i]);
  const float meanStep = std::accumulate(steps.begin(), steps.end(), 0.0f) / static_cast<float>(steps.size());
  EXPECT_LT(std::abs(s.front() - s.back()), 2 * meanStep);
}

}  // namespace
