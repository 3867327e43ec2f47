#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/FrameCanvas.h"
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

using engine::Color;
using engine::Vector2;
using ripen::content::FrameCanvas;
using ripen::content::Polyline;

float segmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const Vector2 ap = p - a;
  const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
  const float t = lengthSquared > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return (ap - ab * t).magnitude();
}

struct Shape {
  const char* what;
  std::function<void(FrameCanvas&)> draw;
  // The same shape as its plain distance field, every pixel of the canvas painted.
  std::function<float(float x, float y)> distance;
};

// Each shape's pixels are those of its distance field evaluated at every pixel, at sizes and
// sub-pixel places the clips do not use: whatever a shape skips must be what the field gives.
TEST(IntroClipsTest, ShapesPaintWhatTheirDistanceFieldsGive) {
  constexpr int kSize = 96;
  constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
  const Color colour{0.9f, 0.7f, 0.3f, 0.8f};
  std::vector<Shape> shapes;
  for (const float radius : {0.3f, 0.8f, 1.6f, 7.25f, 30.5f}) {
    const Vector2 c{40.3f, 41.7f};
    shapes.push_back({"disc", [=](FrameCanvas& f) { f.disc(c, radius, colour); },
                      [=](float x, float y) { return (Vector2{x, y} - c).magnitude() - radius; }});
    for (const float halfWidth : {0.4f, 1.0f, 4.0f}) {
      for (const auto& [start, sweep] : {std::pair{0.0f, 360.0f}, {200.0f, 137.0f}, {30.0f, 359.0f}}) {
        shapes.push_back({"arc", [=](FrameCanvas& f) { f.arc(c, radius, halfWidth, start, sweep, colour); },
                          [=](float x, float y) {
                            auto at = [&](float degrees) {
                              return c + Vector2{std::sin(degrees / kDegrees), -std::cos(degrees / kDegrees)} * radius;
                            };
                            const Vector2 p = Vector2{x, y} - c;
                            const float angle = std::fmod(std::atan2(p.x, -p.y) * kDegrees - start + 720, 360.0f);
                            if (angle <= sweep) return std::abs(p.magnitude() - radius) - halfWidth;
                            return std::min((Vector2{x, y} - at(start)).magnitude(), (Vector2{x, y} - at(start + sweep)).magnitude()) -
                                   halfWidth;
                          }});
      }
    }
  }
  const std::vector<Polyline> lines{{{10.2f, 80.1f}, {30.7f, 12.4f}, {55.5f, 70.0f}}, {{60.1f, 20.3f}}, {{70, 30}, {90.5f, 31.2f}}};
  for (const float halfWidth : {0.3f, 1.1f, 3.4f, 9.0f}) {
    shapes.push_back({"strokes", [=](FrameCanvas& f) { f.strokes(lines, halfWidth, colour); }, [=](float x, float y) {
                        float d = 1e9f;
                        for (const Polyline& line : lines) {
                          for (std::size_t i = 0; i < line.size(); ++i) {
                            d = std::min(d, segmentDistance({x, y}, line[i], line[std::min(i + 1, line.size() - 1)]));
                          }
                        }
                        return d - halfWidth;
                      }});
  }
  for (const Shape& shape : shapes) {
    std::vector<std::uint8_t> drawn(kSize * kSize * 4, 0);
    std::vector<std::uint8_t> expected = drawn;
    FrameCanvas canvas(drawn.data(), kSize, kSize);
    shape.draw(canvas);
    FrameCanvas plain(expected.data(), kSize, kSize);
    plain.paint(0, 0, kSize, kSize, colour, shape.distance);
    EXPECT_EQ(digestOf(drawn), digestOf(expected)) << shape.what << " case " << (&shape - shapes.data());
  }
}

}  // namespace
