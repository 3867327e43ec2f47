#include "app/render/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace ripen::app {

namespace {

constexpr int kSubScanlines = 4;
// A quarter is exact in binary, so four whole sub-scanlines add up to exactly 1 and reach the
// opaque path.
constexpr float kSubWeight = 1.0f / kSubScanlines;

// Where an edge meets a sub-scanline; direction is 1 for an edge running towards larger y and -1
// for the opposite.
struct Crossing {
  float x;
  int direction;
};

std::uint32_t toChannel(float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

struct PixelRange {
  int begin;
  int end;
};

// A pixel coordinate limited to [0, limit] before it becomes an integer: coordinates of far
// off-screen shapes do not fit an int.
int pixelIndex(float v, int limit) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit))); }

// Pixel columns or rows whose centres fall inside [from, to), limited to [0, limit).
PixelRange centresInside(float from, float to, int limit) {
  // Pixel i has its centre at i + 0.5, hence the half taken off both ends. From 1.5 to 3.5 gives 1
  // and 3, so pixels 1 and 2 are drawn; a neighbour starting at 3.5 takes pixel 3, with no gap or
  // overlap.
  return {pixelIndex(std::ceil(from - 0.5f), limit), pixelIndex(std::ceil(to - 0.5f), limit)};
}

PixelRect spanning(PixelRange columns, PixelRange rows) {
  if (columns.begin >= columns.end || rows.begin >= rows.end) return {};
  return {columns.begin, rows.begin, columns.end - columns.begin, rows.end - rows.begin};
}

ScreenRect intersect(ScreenRect a, ScreenRect b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.right(), b.right());
  const float y1 = std::min(a.bottom(), b.bottom());
  // Rectangles that do not meet give size 0 rather than a negative one, so centresInside returns
  // an empty range for them.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Rasterizer::Rasterizer(PixelBuffer& target) : target_(target), clip_{0, 0, target.width(), target.height()} {}

void Rasterizer::setClip(PixelRect clip) { clip_ = clip.intersection({0, 0, target_.width(), target_.height()}); }

// Colours are stored with straight alpha, not premultiplied. The channels passed in must already
// be 0 to 255, since they are narrowed to bytes unchecked.
void Rasterizer::blendPixel(std::uint8_t* p, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t alpha) {
  if (alpha == 0) return;
  if (alpha >= 255) {
    p[0] = static_cast<std::uint8_t>(r);
    p[1] = static_cast<std::uint8_t>(g);
    p[2] = static_cast<std::uint8_t>(b);
    p[3] = 255;
    return;
  }
  const std::uint32_t inverse = 255 - alpha;
  const std::uint32_t da = p[3];
  if (da == 255) {
    // Adding 127 rounds the division by 255: 255 at alpha 128 over 0 is 32767 / 255, stored as
    // 128.
    p[0] = static_cast<std::uint8_t>((r * alpha + p[0] * inverse + 127) / 255);
    p[1] = static_cast<std::uint8_t>((g * alpha + p[1] * inverse + 127) / 255);
    p[2] = static_cast<std::uint8_t>((b * alpha + p[2] * inverse + 127) / 255);
    return;
  }
  // Straight alpha over a translucent pixel.
  const std::uint32_t outA = alpha * 255 + da * inverse;  // scaled by 255
  if (outA == 0) return;
  // Weighs each colour by its share of the resulting alpha. Alpha 128 over alpha 128 gives outA
  // 48896, stored as 192; a source channel of 255 over 0 becomes 170. The sum stays below 2^24,
  // well within 32 bits.
  const auto mix = [&](std::uint32_t src, std::uint32_t dst) {
    return static_cast<std::uint8_t>((src * alpha * 255 + dst * da * inverse + outA / 2) / outA);
  };
  p[0] = mix(r, p[0]);
  p[1] = mix(g, p[1]);
  p[2] = mix(b, p[2]);
  p[3] = static_cast<std::uint8_t>((outA + 127) / 255);
}

Rasterizer::Ink Rasterizer::inkOf(engine::Color color) {
  const float a = std::clamp(color.a, 0.0f, 1.0f) * 255.0f;
  // The alpha stays a float so that it is rounded once, after the coverage is applied; fullAlpha
  // is that same rounding for coverage 1.
  return {toChannel(color.r), toChannel(color.g), toChannel(color.b), a, static_cast<std::uint32_t>(a + 0.5f)};
}

void Rasterizer::blendCoverage(std::uint8_t* p, const Ink& ink, float cover) {
  if (cover >= 1.0f) {
    blendPixel(p, ink.r, ink.g, ink.b, ink.fullAlpha);
  } else if (cover > 0) {
    // Colour alpha 0.5 is 127.5 here; a quarter covered gives 31.875, which rounds to 32.
    blendPixel(p, ink.r, ink.g, ink.b, static_cast<std::uint32_t>(ink.alpha * cover + 0.5f));
  }
}

// Pixels [x0, x1) of a row, all covered alike.
void Rasterizer::blendRun(std::uint8_t* row, int x0, int x1, const Ink& ink, float cover) {
  if (!(cover > 0)) return;
  const std::uint32_t alpha = cover >= 1.0f ? ink.fullAlpha : static_cast<std::uint32_t>(ink.alpha * cover + 0.5f);
  if (alpha < 255) {
    for (int x = x0; x < x1; ++x) blendPixel(row + x * 4, ink.r, ink.g, ink.b, alpha);
    return;
  }
  if (x1 <= x0) return;
  PixelBuffer::fillPixels(row + x0 * 4, static_cast<std::size_t>(x1 - x0),
                          {static_cast<std::uint8_t>(ink.r), static_cast<std::uint8_t>(ink.g), static_cast<std::uint8_t>(ink.b), 255});
}

// coverage[0] belongs to column x0, not to column 0 of the row.
void Rasterizer::blendSpan(int y, int x0, int x1, const float* coverage, engine::Color color) {
  const Ink ink = inkOf(color);
  std::uint8_t* p = target_.row(y) + x0 * 4;
  for (int x = x0; x < x1; ++x, p += 4) blendCoverage(p, ink, coverage[x - x0]);
}

PixelRect Rasterizer::polygonBounds(std::span<const ScreenPoint> points, engine::Color color) const {
  if (points.size() < 3 || color.a <= 0 || target_.empty()) return {};
  float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (const ScreenPoint& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return spanning({pixelIndex(std::floor(minX), target_.width()), pixelIndex(std::ceil(maxX), target_.width())},
                  {pixelIndex(std::floor(minY), target_.height()), pixelIndex(std::ceil(maxY), target_.height())});
}

// The coverage of a pixel is the sum, sub-scanline by sub-scanline and span by span, of what
// each span covers of it. A pixel strictly inside a span gets a whole sub-scanline's weight
// from it, so between two span ends the coverage is the same for every pixel (the number of
// spans over them times the weight, an exact sum); the pixels at span ends add their parts one
// by one in drawing order.
void Rasterizer::fillPolygon(std::span<const ScreenPoint> points, engine::Color color) {
  const PixelRect bounds = polygonBounds(points, color);
  const PixelRect drawn = bounds.intersection(clip_);
  if (drawn.empty()) return;
  const int x0 = bounds.x;
  const int x1 = bounds.right();

  std::vector<Crossing> crossings;
  const std::size_t n = points.size();
  for (int y = drawn.y; y < drawn.bottom(); ++y) {
    spans_.clear();
    for (int s = 0; s < kSubScanlines; ++s) {
      const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * kSubWeight;
      crossings.clear();
      for (std::size_t i = 0; i < n; ++i) {
        const ScreenPoint a = points[i];
        const ScreenPoint b = points[(i + 1) % n];
        if (a.y == b.y) continue;
        const bool down = a.y < b.y;
        const float top = down ? a.y : b.y;
        const float bottom = down ? b.y : a.y;
        if (sy < top || sy >= bottom) continue;
        crossings.push_back({a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y), down ? 1 : -1});
      }
      std::sort(crossings.begin(), crossings.end(), [](Crossing l, Crossing r) { return l.x < r.x; });
      int winding = 0;
      for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].direction;
        if (winding != 0) addSpan(crossings[i].x, crossings[i + 1].x, x0, x1);
      }
    }
    if (!spans_.empty()) blendRow(y, x1, color);
  }
}

void Rasterizer::addSpan(float from, float to, int x0, int x1) {
  from = std::max(from, static_cast<float>(x0));
  to = std::min(to, static_cast<float>(x1));
  if (to <= from) return;
  // x0 is not negative, so the casts round down. A span reaching the right limit gets last == x1,
  // one column past the drawable ones; blendRow cuts that column off.
  spans_.push_back({from, to, static_cast<int>(from), static_cast<int>(to)});
}

// What the row's spans cover of pixel x at a span end, added in drawing order.
float Rasterizer::endCoverage(int x) const {
  float cover = 0;
  for (const Span& span : spans_) {
    if (x < span.first || x > span.last) continue;
    // Both ends lie in this pixel, so the width is their distance. Otherwise a span from 1.25 to
    // 3.5 covers 0.75 of pixel 1, all of pixel 2 and 0.5 of pixel 3, each times the weight.
    if (span.first == span.last) {
      cover += (span.to - span.from) * kSubWeight;
    } else if (x == span.first) {
      cover += (static_cast<float>(span.first + 1) - span.from) * kSubWeight;
    } else if (x == span.last) {
      cover += (span.to - static_cast<float>(span.last)) * kSubWeight;
    } else {
      cover += kSubWeight;
    }
  }
  return cover;
}

void Rasterizer::blendRow(int y, int x1, engine::Color color) {
  ends_.clear();
  steps_.clear();
  for (const Span& span : spans_) {
    ends_.push_back(span.first);
    ends_.push_back(span.last);
    if (span.last > span.first + 1) {
      steps_.push_back({span.first + 1, 1});
      steps_.push_back({span.last, -1});
    }
  }
  std::sort(ends_.begin(), ends_.end());
  ends_.erase(std::unique(ends_.begin(), ends_.end()), ends_.end());
  std::sort(steps_.begin(), steps_.end(), [](Step l, Step r) { return l.x < r.x; });
  const int end = std::min(ends_.back() + 1, x1);
  const Ink ink = inkOf(color);
  std::uint8_t* row = target_.row(y);
  int inside = 0;
  auto step = steps_.begin();
  for (std::size_t i = 0; i < ends_.size() && ends_[i] < end; ++i) {
    const int x = ends_[i];
    if (x >= clip_.right()) break;
    if (x >= clip_.x) blendCoverage(row + x * 4, ink, endCoverage(x));
    const int runEnd = i + 1 < ends_.size() ? std::min(ends_[i + 1], end) : end;
    for (; step != steps_.end() && step->x <= x + 1; ++step) inside += step->delta;
    const int runBegin = std::max(x + 1, clip_.x);
    const int clippedEnd = std::min(runEnd, clip_.right());
    if (runBegin < clippedEnd) blendRun(row, runBegin, clippedEnd, ink, static_cast<float>(inside) * kSubWeight);
  }
}

PixelRect Rasterizer::circleBounds(ScreenPoint center, float radius, engine::Color color) const {
  if (!(radius > 0) || color.a <= 0 || target_.empty()) return {};
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius)) return {};
  return spanning({pixelIndex(std::floor(center.x - radius), target_.width()),
                   pixelIndex(std::ceil(center.x + radius), target_.width())},
                  {pixelIndex(std::floor(center.y - radius), target_.height()),
                   pixelIndex(std::ceil(center.y + radius), target_.height())});
}

void Rasterizer::fillCircle(ScreenPoint center, float radius, engine::Color color) {
  const PixelRect drawn = circleBounds(center, radius, color).intersection(clip_);
  if (drawn.empty()) return;
  const int x0 = drawn.x;
  const int x1 = drawn.right();
  coverage_.assign(static_cast<std::size_t>(x1 - x0), 0.0f);
  for (int y = drawn.y; y < drawn.bottom(); ++y) {
    const float dy = static_cast<float>(y) + 0.5f - center.y;
    for (int x = x0; x < x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - center.x;
      coverage_[static_cast<std::size_t>(x - x0)] = std::clamp(radius + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
    }
    blendSpan(y, x0, x1, coverage_.data(), color);
  }
}

void Rasterizer::fillRect(ScreenRect rect, engine::Color color) {
  const std::array<ScreenPoint, 4> corners{{{rect.x, rect.y},
                                            {rect.right(), rect.y},
                                            {rect.right(), rect.bottom()},
                                            {rect.x, rect.bottom()}}};
  // Going through the polygon path gives fractional sides partial coverage, exact across and in
  // quarter steps down.
  fillPolygon(corners, color);
}

PixelRect Rasterizer::pictureBounds(const PictureRef& picture, ScreenRect dest, ScreenRect clip) const {
  if (!picture.rgba || picture.width <= 0 || picture.height <= 0 || dest.width <= 0 || dest.height <= 0) return {};
  const ScreenRect area = intersect(dest, clip);
  return spanning(centresInside(area.x, area.right(), target_.width()),
                  centresInside(area.y, area.bottom(), target_.height()));
}

void Rasterizer::drawPicture(const PictureRef& picture, ScreenRect dest, engine::Color tint, ScreenRect clip) {
  const PixelRect bounds = pictureBounds(picture, dest, clip).intersection(clip_);
  if (bounds.empty()) return;
  const PixelRange cols{bounds.x, bounds.right()};
  const PixelRange rows{bounds.y, bounds.bottom()};
  const TintTable& table = tintTable(tint);
  sourceColumns_.resize(static_cast<std::size_t>(cols.end - cols.begin));
  for (int x = cols.begin; x < cols.end; ++x) {
    const float u = (static_cast<float>(x) + 0.5f - dest.x) / dest.width;
    const int sx = std::clamp(static_cast<int>(u * static_cast<float>(picture.width)), 0, picture.width - 1);
    sourceColumns_[static_cast<std::size_t>(x - cols.begin)] = picture.columns ? picture.columns[sx] : sx;
  }
  const int stride = picture.columns ? picture.storedWidth : picture.width;
  const bool straight = table.identity && std::adjacent_find(sourceColumns_.begin(), sourceColumns_.end(),
                                                             [](int a, int b) { return b != a + 1; }) == sourceColumns_.end();
  for (int y = rows.begin; y < rows.end; ++y) {
    const float v = (static_cast<float>(y) + 0.5f - dest.y) / dest.height;
    const int sy = std::clamp(static_cast<int>(v * static_cast<float>(picture.height)), 0, picture.height - 1);
    const int storedRow = picture.rows ? picture.rows[sy] : sy;
    const std::uint8_t* src = picture.rgba + static_cast<std::size_t>(storedRow) * static_cast<std::size_t>(stride) * 4;
    std::uint8_t* dst = target_.row(y) + cols.begin * 4;
    if (straight) {
      drawStraightRow(dst, src + sourceColumns_.front() * 4, cols.end - cols.begin);
      continue;
    }
    for (const int sx : sourceColumns_) {
      const std::uint8_t* s = src + sx * 4;
      blendPixel(dst, table.r[s[0]], table.g[s[1]], table.b[s[2]], table.a[s[3]]);
      dst += 4;
    }
  }
}

// Source pixels as they are (no tint, column for column): runs of opaque ones are copied
// whole, as blending them would write them unchanged, and the others are blended.
void Rasterizer::drawStraightRow(std::uint8_t* dst, const std::uint8_t* src, int count) {
  for (int x = 0; x < count;) {
    int end = x;
    while (end < count && src[end * 4 + 3] == 255) ++end;
    if (end > x) {
      std::memcpy(dst + x * 4, src + x * 4, static_cast<std::size_t>(end - x) * 4);
      x = end;
      continue;
    }
    const std::uint8_t* s = src + x * 4;
    blendPixel(dst + x * 4, s[0], s[1], s[2], s[3]);
    ++x;
  }
}

// Every source byte through the tint, as drawPicture blends it; kept while the tint stays.
const Rasterizer::TintTable& Rasterizer::tintTable(engine::Color tint) {
  if (tintTable_ && tintTable_->tint == tint) return *tintTable_;
  if (!tintTable_) tintTable_ = std::make_unique<TintTable>();
  TintTable& table = *tintTable_;
  table.tint = tint;
  const float ta = std::clamp(tint.a, 0.0f, 1.0f);
  for (int v = 0; v < 256; ++v) {
    const auto i = static_cast<std::size_t>(v);
    table.r[i] = toChannel(static_cast<float>(v) / 255.0f * tint.r);
    table.g[i] = toChannel(static_cast<float>(v) / 255.0f * tint.g);
    table.b[i] = toChannel(static_cast<float>(v) / 255.0f * tint.b);
    table.a[i] = static_cast<std::uint32_t>(static_cast<float>(v) * ta + 0.5f);
  }
  table.identity = true;
  for (std::uint32_t v = 0; v < 256; ++v) {
    table.identity = table.identity && table.r[v] == v && table.g[v] == v && table.b[v] == v && table.a[v] == v;
  }
  return table;
}

PixelRect Rasterizer::maskBounds(const AlphaMask& mask, int x, int y, engine::Color color, ScreenRect clip) const {
  if (mask.width <= 0 || mask.height <= 0 || color.a <= 0) return {};
  const ScreenRect area = intersect({static_cast<float>(x), static_cast<float>(y), static_cast<float>(mask.width),
                                     static_cast<float>(mask.height)},
                                    clip);
  return spanning(centresInside(area.x, area.right(), target_.width()),
                  centresInside(area.y, area.bottom(), target_.height()));
}

void Rasterizer::drawMask(const AlphaMask& mask, int x, int y, engine::Color color, ScreenRect clip) {
  const PixelRect bounds = maskBounds(mask, x, y, color, clip).intersection(clip_);
  if (bounds.empty()) return;
  const PixelRange cols{bounds.x, bounds.right()};
  const PixelRange rows{bounds.y, bounds.bottom()};
  const std::uint32_t r = toChannel(color.r);
  const std::uint32_t g = toChannel(color.g);
  const std::uint32_t b = toChannel(color.b);
  const std::uint32_t a = toChannel(color.a);
  for (int py = rows.begin; py < rows.end; ++py) {
    std::uint8_t* dst = target_.row(py);
    for (int px = cols.begin; px < cols.end; ++px) {
      const std::uint32_t coverage = mask.at(px - x, py - y);
      if (coverage == 0) continue;
      blendPixel(dst + px * 4, r, g, b, (coverage * a + 127) / 255);
    }
  }
}

}  // namespace ripen::app
