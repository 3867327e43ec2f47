#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace engine {

// The layout rectangle of an interface object, relative to its parent's rectangle (the
// canvas's rectangle covers the screen). Interface space: canvas units, x to the right,
// y downwards; anchor (0, 0) is the parent's top left corner, (1, 1) its bottom right.
//
//   size          = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot point   = parent origin + parent size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   rect origin   = pivot point - size * pivot
//
// The object's Transform then moves the rectangle by localPosition (x, y, canvas units,
// y downwards) and scales it, with its children, by localScale about the pivot point, so
// that tweens and clips can move and scale interface objects. Rotation is not used. An object
// of the canvas without a RectTransform takes its parent's whole rectangle.
class RectTransform : public Component {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void setAnchorMin(Vector2 anchor) { anchorMin_ = anchor; }
  void setAnchorMax(Vector2 anchor) { anchorMax_ = anchor; }
  void setAnchors(Vector2 min, Vector2 max);
  void setPivot(Vector2 pivot) { pivot_ = pivot; }
  void setAnchoredPosition(Vector2 position) { anchoredPosition_ = position; }
  void setSizeDelta(Vector2 size) { sizeDelta_ = size; }

  // This rectangle inside a parent rectangle, both in the parent's units (transform not applied).
  Rect layoutIn(Rect parent) const;
  Rect screenRect() const;

  // Where an object of an interface ends up on the screen, in pixels; outside any canvas the
  // parent rectangle is the screen at one pixel per unit.
  static Rect ScreenRectOf(const GameObject& object);
  // Pixels per canvas unit at the object, along x and y (canvas scale times transform scales).
  static Vector2 ScreenScaleOf(const GameObject& object);

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
