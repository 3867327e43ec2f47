#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/render/Picture.h"
#include "engine/core/Vector.h"

namespace engine {

// A coloured rectangle, optionally showing a sprite picture tinted by the colour. A filled
// image shows only the part given by its fill amount: from one edge (horizontal, vertical)
// or as a sweep around the centre (radial).
class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Linear fills grow from the named edge (an origin that does not fit the method means its
  // usual start: left for horizontal, bottom for vertical); a radial sweep starts at it.
  enum class FillOrigin { Left, Right, Bottom, Top };

  Image() : Graphic(true) {}

  const std::shared_ptr<const Picture>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<const Picture> sprite) { sprite_ = std::move(sprite); }
  Type type() const { return type_; }
  void setType(Type type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod method) { fillMethod_ = method; }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1]; NaN is logged and counts as 0.
  void setFillAmount(float amount);

  // The part of `rect` (screen pixels) that a linear fill shows; the whole rect for simple
  // and radial images. Front ends clip the sprite to it.
  Rect fillClipRect(Rect rect) const;
  // The shown part of `rect` as one polygon (screen pixels); empty when nothing shows.
  // Serves every fill method, radial included.
  std::vector<Vector2> fillPolygon(Rect rect) const;

 private:
  std::shared_ptr<const Picture> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::Left;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
};

}  // namespace engine
