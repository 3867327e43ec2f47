#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/StudioMarkClip.h"
#include "content/TitleClip.h"

namespace {

std::string digestOf(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

struct Frame {
  const char* what;
  int index;
  const char* digest;
};

void expectFrames(const engine::VideoClip& clip, const std::vector<Frame>& frames) {
  std::vector<std::uint8_t> rgba(clip.frameBytes());
  for (const Frame& f : frames) {
    // Drawn over what the frame before left, as a player draws into its own pixels.
    clip.renderFrame(f.index, rgba.data());
    EXPECT_EQ(digestOf(rgba), f.digest) << clip.name() << " frame " << f.index << ": " << f.what;
  }
}

// The digests of the frames as they were first drawn: a change of one pixel fails.
TEST(IntroClipsTest, StudioMarkFramesKeepTheirPixels) {
  expectFrames(*ripen::content::StudioMarkClip::make(), {
                                                            {"dusk", 0, "837e59cacd7f0325"},
                                                            {"fading in, ring starts", 8, "d42d5212bc0fcfe4"},
                                                            {"ring half drawn", 20, "2a5d9daec7875fb1"},
                                                            {"quill pops", 30, "8d1598457cf1f7ab"},
                                                            {"quill overshoots", 36, "02c56dda2f0cd429"},
                                                            {"ink drop", 44, "d7dc15ea7441cd7e"},
                                                            {"writing", 60, "6da3a4db731e6360"},
                                                            {"underline", 90, "f622b956f66e697e"},
                                                            {"wave", 100, "e57e1f9596f465d8"},
                                                            {"wave late", 115, "f74e9aab30522d6c"},
                                                            {"fading out", 126, "bbffe0077ae4a6d6"},
                                                            {"last frame", 137, "0d4d22df7362b832"},
                                                        });
}

TEST(IntroClipsTest, TitleFramesKeepTheirPixels) {
  expectFrames(*ripen::content::TitleClip::make(), {
                                                       {"dots from dusk", 2, "0cc316fd0b752a36"},
                                                       {"dots sliding", 8, "f9f64f19ff68ceaa"},
                                                       {"burst", 13, "f15cd00e3fe1eecd"},
                                                       {"letters popping", 18, "57316ccaf84caaa6"},
                                                       {"tiles popping", 28, "03630c31a125a889"},
                                                       {"all in", 45, "c4b94e0e2f1efd11"},
                                                       {"last frame", 59, "0ba5b05d9c44540b"},
                                                   });
}

// Every frame in order, as a player shows them, folded into one digest per clip.
TEST(IntroClipsTest, EveryFrameKeepsItsPixels) {
  for (const auto& [clip, digest] : {std::pair{ripen::content::StudioMarkClip::make(), "7d314f215076a825"},
                                     std::pair{ripen::content::TitleClip::make(), "faa465f1f126863c"}}) {
    std::vector<std::uint8_t> rgba(clip->frameBytes());
    std::vector<std::uint8_t> digests;
    for (int i = 0; i < clip->frameCount(); ++i) {
      clip->renderFrame(i, rgba.data());
      const std::string one = digestOf(rgba);
      digests.insert(digests.end(), one.begin(), one.end());
    }
    EXPECT_EQ(digestOf(digests), digest) << clip->name();
  }
}

}  // namespace
