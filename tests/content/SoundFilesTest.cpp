#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/media/WavFile.h"
#include "platform/AssetFolder.h"
#include "tests/support/TempFolder.h"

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

// The web page ships the music as 4-bit IMA ADPCM, encoded by the build's script: decoded, it
// must sound as the original does (an error 40 dB below the music, no sample far off).
TEST(SoundFilesTest, MusicEncodedForThePageStaysCloseToTheOriginal) {
  const char* source = std::getenv("RIPEN_TEST_SOURCE_DIR");
  if (!source || std::system("python3 -c '' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3 or the source folder is missing";
  }
  TempFolder folder;
  const auto original = platform::AssetFolder::sound(kMusic);
  const auto encoded = folder / "music.wav";
  const std::string command = "python3 '" + std::string(source) + "/scripts/encode-ima-adpcm.py' '" +
                              original.string() + "' '" + encoded.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  engine::Debug::Capture capture;
  const auto pcm = loadQuietly(kMusic, capture);
  const auto adpcm = engine::WavFile::load(encoded);
  EXPECT_TRUE(capture.lines().empty());
  ASSERT_EQ(adpcm->frequency(), pcm->frequency());
  ASSERT_EQ(adpcm->channels(), pcm->channels());
  ASSERT_EQ(adpcm->samples(), pcm->samples());
  EXPECT_LT(std::filesystem::file_size(encoded) * 3, std::filesystem::file_size(original));
  const std::vector<float> a = pcm->data();
  const std::vector<float> b = adpcm->data();
  double signal = 0;
  double error = 0;
  float worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    signal += double(a[i]) * a[i];
    error += double(a[i] - b[i]) * (a[i] - b[i]);
    worst = std::max(worst, std::abs(a[i] - b[i]));
  }
  EXPECT_GT(10 * std::log10(signal / error), 40.0);
  EXPECT_LT(worst, 0.015f);
}

}  // namespace
