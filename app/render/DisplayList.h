#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/render/Color.h"

namespace ripen::app {

// Screen pixels: origin at the top left corner, y grows downwards.
struct ScreenPoint {
  float x = 0;
  float y = 0;
  friend constexpr bool operator==(ScreenPoint, ScreenPoint) = default;
};

struct ScreenRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  float right() const { return x + width; }
  float bottom() const { return y + height; }
  friend constexpr bool operator==(ScreenRect, ScreenRect) = default;
};

// One closed outline filled with the non-zero rule.
struct FillPolygon {
  std::vector<ScreenPoint> points;
  engine::Color color;
  friend bool operator==(const FillPolygon&, const FillPolygon&) = default;
};

struct FillCircle {
  ScreenPoint center;
  float radius = 0;
  engine::Color color;
  friend bool operator==(const FillCircle&, const FillCircle&) = default;
};

struct TextRun {
  enum class Align { Start, Center, End };
  std::string text;  // UTF-8; '\n' starts a new line
  float pixelSize = 16;
  engine::Color color;
  ScreenRect box;  // laid out inside this box; lines wrap at its width
  Align horizontal = Align::Center;
  Align vertical = Align::Center;
  bool bold = false;
  std::string font;  // font resource name (engine::FontResources); empty for the default font
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Pixels owned elsewhere (a picture component, a cache) that outlive the frame's drawing.
struct PictureRef {
  const std::uint8_t* rgba = nullptr;  // R, G, B, A bytes, rows top to bottom
  int width = 0;
  int height = 0;
  // A folded picture (see engine::Picture::fold) names the stored column of each of its
  // `width` columns and the stored row of each of its `height` rows, `storedWidth` pixels
  // to a stored row; unfolded, both are null and rgba holds every pixel.
  const int* columns = nullptr;
  const int* rows = nullptr;
  int storedWidth = 0;
  // What the pixels hold (engine::Picture::version); 0 where that is not known, as for pixels
  // changed in place.
  std::uint64_t version = 0;
  friend bool operator==(const PictureRef&, const PictureRef&) = default;
};

struct DrawPicture {
  PictureRef picture;
  ScreenRect dest;
  engine::Color tint;
  ScreenRect clip;  // only the part of dest inside clip is drawn (fill amounts)
  friend bool operator==(const DrawPicture&, const DrawPicture&) = default;
};

// What one frame draws, in screen pixels, before it is rasterised. The world comes first,
// ordered by sorting order (ties keep insertion order); then the video players' frames; the
// interface follows in tree order.
class DisplayList {
 public:
  enum class Layer : std::uint8_t { World = 0, Video = 1, Interface = 2 };
  using Shape = std::variant<FillPolygon, FillCircle, TextRun, DrawPicture>;

  struct Item {
    Layer layer = Layer::World;
    int order = 0;
    std::uint32_t sequence = 0;
    Shape shape;
  };

  void add(Layer layer, int order, Shape shape);
  void clear();
  // Puts the items into drawing order; rasterisers call it before walking items().
  void sort();

  const std::vector<Item>& items() const { return items_; }
  std::size_t size() const { return items_.size(); }

  // True when the two draw the very same pixels wherever they are drawn over the same ones:
  // equal shapes, and pictures whose pixels are known not to have changed.
  static bool drawsTheSame(const Shape& a, const Shape& b);

 private:
  std::vector<Item> items_;
};

}  // namespace ripen::app
