/*
 * Turns a word into pen strokes placed in pixels. A known letter is a constant record of
 * polylines, with y running from 0 at the top of the capitals to 1 at the baseline, made of
 * straight points and sampled arcs. The layout looks the letters up and sums their widths to find
 * the word's left edge, then writes scaled and shifted copies of their strokes, leaving the shared
 * records unchanged.
 */
#include "content/StrokeFont.h"

#include <cmath>
#include <numbers>

namespace ripen::content {

namespace {

using engine::Vector2;

struct Letter {
  float width;  // of the box, in cap heights
  std::vector<Polyline> strokes;
};

// Points along an ellipse from `from` to `to` degrees (0 to the right, 90 downwards).
Polyline arc(Vector2 centre, float rx, float ry, float from, float to, int steps = 24) {
  // Gives steps + 1 points with both ends included, so steps must be above 0. When `to` is below
  // `from` the arc runs backwards: 180 to 0 passes through 90, the bottom of the U.
  Polyline line;
  for (int i = 0; i <= steps; ++i) {
    const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * std::numbers::pi_v<float> / 180;
    line.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
  }
  return line;
}

Polyline joined(Polyline first, const Polyline& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The bowl of P and R: down the stem's top to the bowl and back to the stem.
Polyline bowl() { return joined(joined({{0, 1}, {0, 0}, {0.28f, 0}}, arc({0.28f, 0.26f}, 0.27f, 0.26f, -90, 90, 16)), {{0, 0.52f}}); }

// The records are built on the first call and live until the program ends, so the layout can hold
// on to the returned pointers. Lower-case letters give null as well.
const Letter* letter(char c) {
  // The tail of the Q ends at 0.82 across and 1.05 down, slightly outside the box, and the width
  // does not count it.
  static const Letter q{0.8f, {arc({0.4f, 0.5f}, 0.4f, 0.5f, -90, 270, 40), {{0.5f, 0.72f}, {0.82f, 1.05f}}}};
  static const Letter u{0.62f, {joined(joined({{0, 0}, {0, 0.64f}}, arc({0.31f, 0.64f}, 0.31f, 0.36f, 180, 0, 20)), {{0.62f, 0}})}};
  // A single upright has no width, so the gaps alone part it from its neighbours.
  static const Letter i{0, {{{0, 0}, {0, 1}}}};
  static const Letter l{0.48f, {{{0, 0}, {0, 1}, {0.48f, 1}}}};
  static const Letter m{0.8f, {{{0, 1}, {0, 0}, {0.4f, 0.62f}, {0.8f, 0}, {0.8f, 1}}}};
  static const Letter o{0.82f, {arc({0.41f, 0.5f}, 0.41f, 0.5f, -90, 270, 40)}};
  static const Letter r{0.6f, {bowl(), {{0.26f, 0.52f}, {0.6f, 1}}}};
  static const Letter p{0.56f, {bowl()}};
  static const Letter e{0.5f, {{{0.5f, 0}, {0, 0}, {0, 1}, {0.5f, 1}}, {{0, 0.5f}, {0.42f, 0.5f}}}};
  static const Letter n{0.64f, {{{0, 1}, {0, 0}, {0.64f, 1}, {0.64f, 0}}}};
  switch (c) {
    case 'Q': return &q;
    case 'U': return &u;
    case 'I': return &i;
    case 'L': return &l;
    case 'M': return &m;
    case 'O': return &o;
    case 'R': return &r;
    case 'P': return &p;
    case 'E': return &e;
    case 'N': return &n;
    default: return nullptr;
  }
}

}  // namespace

std::vector<StrokeFont::Glyph> StrokeFont::layout(std::string_view word, Vector2 centre, float capHeight, float gap) {
  std::vector<const Letter*> letters;
  float width = 0;
  for (char c : word) {
    const Letter* found = letter(c);
    if (!found) continue;
    // The gap goes before a found letter unless it is the first, so a skipped character adds no
    // space. "LO" at 40 pixels high with a gap of 17 is 19.2 + 17 + 32.8 = 69 wide.
    width += (letters.empty() ? 0 : gap) + found->width * capHeight;
    letters.push_back(found);
  }
  std::vector<Glyph> glyphs;
  float x = centre.x - width / 2;
  const float y = centre.y - capHeight / 2;
  for (const Letter* found : letters) {
    Glyph glyph;
    glyph.centre = {x + found->width * capHeight / 2, centre.y};
    for (const Polyline& stroke : found->strokes) {
      Polyline placed;
      for (Vector2 point : stroke) placed.push_back({x + point.x * capHeight, y + point.y * capHeight});
      glyph.strokes.push_back(std::move(placed));
    }
    glyphs.push_back(std::move(glyph));
    x += found->width * capHeight + gap;
  }
  return glyphs;
}

}  // namespace ripen::content
