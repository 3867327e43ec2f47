#include "content/StudioMarkClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "content/Ease.h"
#include "content/IntroStyle.h"
#include "content/StrokeFont.h"

namespace ripen::content {

namespace {

using engine::Color;
using engine::Vector2;
using P = IntroStyle;

constexpr Vector2 kMarkCentre{270, 390};
constexpr float kRingRadius = 112;
constexpr float kQuillAngle = 40;  // degrees from upright, leaning right
constexpr float kQuillHalfLength = 96;
constexpr float kQuillHalfWidth = 26;
constexpr float kNibReach = 96;  // from the mark's centre along the quill, downwards
constexpr Vector2 kWordCentre{270, 610};
constexpr float kCapHeight = 40;
constexpr float kLetterGap = 17;

// The quill's frame, grown by `scale` about the mark's centre: u along the quill (towards the
// tip), v across it.
struct QuillFrame {
  float scale;
  // A unit vector with y downwards: at 40 degrees it is about (0.64, -0.77), up and to the right.
  Vector2 axis{std::sin(kQuillAngle * std::numbers::pi_v<float> / 180), -std::cos(kQuillAngle * std::numbers::pi_v<float> / 180)};

  // The inverse of world(). It divides by scale, which therefore must not be 0.
  Vector2 local(float x, float y) const {
    const Vector2 p = (Vector2{x, y} - kMarkCentre) * (1 / scale);
    return {p.x * axis.x + p.y * axis.y, p.x * -axis.y + p.y * axis.x};
  }
  Vector2 world(Vector2 uv) const {
    const Vector2 p{uv.x * axis.x - uv.y * axis.y, uv.x * axis.y + uv.y * axis.x};
    return kMarkCentre + p * scale;
  }
};

// Chosen so that the two circles cross at the quill's ends and bulge by the half width in the
// middle: (offset + width)^2 - offset^2 = length^2. With 96 and 26 the offset is 8540 / 52, about
// 164.2, and the radius about 190.2.
constexpr float kLensOffset = (kQuillHalfLength * kQuillHalfLength - kQuillHalfWidth * kQuillHalfWidth) / (2 * kQuillHalfWidth);
constexpr float kLensRadius = kLensOffset + kQuillHalfWidth;

// The vane: the lens between two large circles, as a feather's outline.
float vaneDistance(Vector2 uv) {
  const float upper = (uv - Vector2{0, kLensOffset}).magnitude() - kLensRadius;
  const float lower = (uv - Vector2{0, -kLensOffset}).magnitude() - kLensRadius;
  // A point lies in the lens when it is inside both circles, so the larger distance counts; it is
  // negative inside and 0 on the outline.
  return std::max(upper, lower);
}


// The vane's half width at u along the quill.
float vaneHalfWidth(float u) { return std::sqrt(std::max(0.0f, kLensRadius * kLensRadius - u * u)) - kLensOffset; }

// Splits between the barbs: short cuts from the vane's edge towards the shaft, slanting to the tip.
std::vector<Polyline> barbSplits(const QuillFrame& frame) {
  std::vector<Polyline> splits;
  for (const auto& [u, side] : {std::pair{-40.0f, 1.0f}, {12.0f, 1.0f}, {-18.0f, -1.0f}, {36.0f, -1.0f}}) {
    // At u = -40 the half width is about 21.7, so the cut runs from v = 24.7, just outside the
    // outline, to v = 8.7 at u = -24. Beyond 96 either way the width would turn negative, so u
    // must stay within the vane.
    const float edge = vaneHalfWidth(u);
    splits.push_back({frame.world({u, side * (edge + 3)}), frame.world({u + 16, side * edge * 0.4f})});
  }
  return splits;
}

void drawQuill(FrameCanvas& canvas, float t) {
  const float grow = Ease::outBack(Ease::progress(t, 0.9f, 0.7f));
  const float shown = Ease::progress(t, 0.9f, 0.25f);
  if (shown <= 0) return;
  const QuillFrame frame{std::max(grow, 0.05f)};
  const float reach = (kQuillHalfLength + 30) * frame.scale;
  // Beyond a pixel and a quarter (in the frame's pixels) outside either circle, or inside both, the
  // pixel's coverage is settled without the exact distance.
  const float edge = 0.75f / frame.scale;
  const float outside = (kLensRadius + edge) * (kLensRadius + edge);
  const float inside = (kLensRadius - edge) * (kLensRadius - edge);
  canvas.paint(kMarkCentre.x - reach, kMarkCentre.y - reach, kMarkCentre.x + reach, kMarkCentre.y + reach,
               P::kCream.withAlpha(shown), [&](float x, float y) {
                 const Vector2 uv = frame.local(x, y);
                 const float upper = (uv - Vector2{0, kLensOffset}).sqrMagnitude();
                 const float lower = (uv - Vector2{0, -kLensOffset}).sqrMagnitude();
                 if (upper >= outside || lower >= outside) return 1e9f;
                 if (upper <= inside && lower <= inside) return -1e9f;
                 return vaneDistance(uv) * frame.scale;
               });
  // The splits are cut in the colour of the night behind.
  const Color night = Color::lerp(P::kNightTop, P::kNightBottom, kMarkCentre.y / static_cast<float>(canvas.height()));
  canvas.strokes(barbSplits(frame), 1.6f * frame.scale, night.withAlpha(shown));
  canvas.strokes({{frame.world({-kNibReach, 0}), frame.world({kQuillHalfLength - 14, 0})}}, 2.4f * frame.scale,
                 P::kGold.withAlpha(shown));
  const float drop = Ease::outBack(Ease::progress(t, 1.4f, 0.3f));
  if (drop > 0) canvas.disc(frame.world({-kNibReach - 6, 0}), 6 * drop, P::kGold);
}

void drawWord(FrameCanvas& canvas, float t) {
  const auto glyphs = StrokeFont::layout("QUILLMOOR", kWordCentre, kCapHeight, kLetterGap);
  const float written = Ease::progress(t, 1.6f, 1.5f) * static_cast<float>(glyphs.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const float reveal = std::clamp(written - static_cast<float>(i), 0.0f, 1.0f);
    if (reveal > 0) canvas.strokes(glyphs[i].strokes, 3.4f, P::kCream, reveal);
  }
  const float underline = Ease::smooth(Ease::progress(t, 2.9f, 0.5f));
  if (underline > 0) {
    const float half = 150 * underline;
    canvas.strokes({{{kWordCentre.x - half, kWordCentre.y + 44}, {kWordCentre.x + half, kWordCentre.y + 44}}}, 1.5f,
                   P::kGold.withAlpha(0.8f));
  }
}

}  // namespace

std::shared_ptr<const engine::VideoClip> StudioMarkClip::make() {
  return FrameCanvas::drawnClip("QuillmoorMark", P::kWidth, P::kHeight, P::kFrameRate, kSeconds, &draw);
}

void StudioMarkClip::draw(FrameCanvas& canvas, float t) {
  canvas.fillVertical(P::kNightTop, P::kNightBottom);
  const float sweep = 360 * Ease::smooth(Ease::progress(t, 0.2f, 1.1f));
  canvas.arc(kMarkCentre, kRingRadius, 4, 200, sweep, P::kGold);
  const float wave = Ease::progress(t, 3.1f, 0.8f);
  // The wave leaves the ring as the last letter is finished, at 1.6 + 1.5 = 3.1 s, and widens from
  // radius 112 to 158 while it fades out.
  if (wave > 0 && wave < 1) {
    canvas.arc(kMarkCentre, kRingRadius + 46 * Ease::outCubic(wave), 2.5f, 0, 360, P::kGold.withAlpha(0.5f * (1 - wave)));
  }
  drawQuill(canvas, t);
  drawWord(canvas, t);
  // The first term lifts the veil at the start, the second lowers it from 4.0 s to 4.6 s. That end
  // equals kSeconds, so a change of the clip's length must move this fade too.
  canvas.veil(P::kDusk, std::max(1 - Ease::progress(t, 0, 0.35f), Ease::smooth(Ease::progress(t, 4.0f, 0.6f))));
}

}  // namespace ripen::content
