/*
 * Draws the title video one frame at a time: make hands draw to FrameCanvas, and draw paints a
 * frame purely from the time it is given. Nothing is kept between frames; each element works out
 * from t how far it has come. The parts overlap so that one grows out of another: the dots close
 * in until 0.40 s, the ring runs from 0.38 to 0.88 s, the letters from 0.36 to 1.08 s and the
 * tiles from 0.86 to 1.52 s, which leaves a rest before the clip ends.
 */
#include "content/TitleClip.h"

#include <array>
#include <cmath>

#include "content/Ease.h"
#include "content/IntroStyle.h"
#include "content/StrokeFont.h"

namespace ripen::content {

namespace {

using engine::Color;
using engine::Vector2;
using P = IntroStyle;

constexpr Vector2 kTitleCentre{270, 430};
constexpr float kCapHeight = 96;
constexpr float kLetterGap = 38;
constexpr float kStrokeHalfWidth = 8.5f;
constexpr float kTileRowY = 610;
constexpr float kTileSpacing = 64;
constexpr float kTileRadius = 19;

constexpr std::array<Color, 5> kLetterColours{
    Color::rgb(240, 124, 64), Color::rgb(250, 202, 70), Color::rgb(226, 70, 92), Color::rgb(70, 204, 176),
    Color::rgb(176, 96, 210)};
constexpr std::array<Color, 7> kTileColours{
    Color::rgb(240, 240, 240), Color::rgb(250, 200, 60), Color::rgb(240, 120, 60), Color::rgb(220, 60, 80),
    Color::rgb(170, 80, 200),  Color::rgb(70, 120, 230), Color::rgb(60, 200, 170)};

// Three white dots slide together on the title's centre and ripen in a widening ring.
void drawRipening(FrameCanvas& canvas, float t) {
  const float together = Ease::progress(t, 0.05f, 0.35f);
  if (together < 1) {
    // Squaring the progress makes the dots start slowly and arrive fast: halfway through, the
    // spread is still 120 * 0.75 = 90.
    const float spread = 120 * (1 - together * together);
    for (int i = 0; i < 3; ++i) {
      // The dots stand 120 degrees apart and turn by 90 degrees on the way in. y grows downward
      // here, so angle 0 points up.
      const float a = (static_cast<float>(i) * 120 + 90 * together) * 3.14159265f / 180;
      canvas.disc(kTitleCentre + Vector2{std::sin(a), -std::cos(a)} * spread, 13, kTileColours[0]);
    }
  }
  const float burst = Ease::progress(t, 0.38f, 0.5f);
  if (burst > 0 && burst < 1) {
    // The radius goes from 20 to 250 while the line thins from 7 to 1 and fades out.
    const float radius = 20 + 230 * Ease::outCubic(burst);
    canvas.arc(kTitleCentre, radius, 6 * (1 - burst) + 1, 0, 360, P::kGold.withAlpha(0.8f * (1 - burst)));
  }
}

// The letters pop out one after the other, each grown about its own centre.
void drawTitle(FrameCanvas& canvas, float t) {
  const auto glyphs = StrokeFont::layout("RIPEN", kTitleCentre, kCapHeight, kLetterGap);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    // The third argument of progress is a duration, not an end time: the fifth letter starts at
    // 0.72 s and grows until 1.08 s.
    const float start = 0.36f + 0.09f * static_cast<float>(i);
    const float grow = Ease::outBack(Ease::progress(t, start, 0.36f));
    const float shown = Ease::progress(t, start, 0.12f);
    if (shown <= 0) continue;
    const float scale = 0.3f + 0.7f * grow;
    std::vector<Polyline> placed;
    for (const Polyline& stroke : glyphs[i].strokes) {
      Polyline line;
      // Scaling about the glyph's own centre keeps the letter in its place in the word; the stroke
      // width takes the same scale, so the proportions hold.
      for (Vector2 p : stroke) line.push_back(glyphs[i].centre + (p - glyphs[i].centre) * scale);
      placed.push_back(std::move(line));
    }
    canvas.strokes(placed, kStrokeHalfWidth * scale, kLetterColours[i % kLetterColours.size()].withAlpha(shown));
  }
}

void drawTile(FrameCanvas& canvas, int value, Vector2 centre, float r, Color colour) {
  switch (value) {
    case 1: canvas.disc(centre, r * 0.55f, colour); break;
    case 2: canvas.strokes({{centre - Vector2{r * 0.8f, 0}, centre + Vector2{r * 0.8f, 0}}}, r * 0.22f, colour); break;
    case 3: canvas.polygon(centre + Vector2{0, r * 0.15f}, r * 1.05f, 3, colour); break;
    case 4: canvas.roundedBox(centre, {r * 0.8f, r * 0.8f}, r * 0.12f, colour); break;
    case 5: canvas.polygon(centre, r, 5, colour); break;
    case 6: canvas.polygon(centre, r, 6, colour); break;
    default: {
      const auto e = StrokeFont::layout("E", centre, r * 1.7f, 0);
      canvas.strokes(e.front().strokes, r * 0.18f, colour);
    }
  }
}

// The seven tile values, dot to E, pop in along a row.
void drawTiles(FrameCanvas& canvas, float t) {
  for (int i = 0; i < 7; ++i) {
    const float start = 0.86f + 0.06f * static_cast<float>(i);
    const float grow = Ease::outBack(Ease::progress(t, start, 0.3f));
    if (grow <= 0) continue;
    // Subtracting 3 puts the fourth tile under the title's centre; the row runs from x = 78 to x =
    // 462.
    const Vector2 centre{kTitleCentre.x + (static_cast<float>(i) - 3) * kTileSpacing, kTileRowY};
    drawTile(canvas, i + 1, centre, kTileRadius * grow, kTileColours[static_cast<std::size_t>(i)]);
  }
}

}  // namespace

std::shared_ptr<const engine::VideoClip> TitleClip::make() {
  return FrameCanvas::drawnClip("RipenTitle", P::kWidth, P::kHeight, P::kFrameRate, kSeconds, &draw);
}

void TitleClip::draw(FrameCanvas& canvas, float t) {
  canvas.fillVertical(P::kNightTop, P::kNightBottom);
  drawRipening(canvas, t);
  drawTitle(canvas, t);
  drawTiles(canvas, t);
  // The veil has to be painted last, because it fades the whole frame in from dusk.
  canvas.veil(P::kDusk, 1 - Ease::smooth(Ease::progress(t, 0, 0.25f)));
}

}  // namespace ripen::content
