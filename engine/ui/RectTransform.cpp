#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

Vector2 times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 lerp(Vector2 a, Vector2 b, Vector2 t) { return a + times(b - a, t); }

// p -> offset + p * scale, per axis: interface transforms only move and scale.
struct Affine {
  Vector2 offset{};
  Vector2 scale{1, 1};

  Vector2 apply(Vector2 p) const { return offset + times(p, scale); }
  // This mapping after `inner`.
  Affine after(const Affine& inner) const { return {offset + times(inner.offset, scale), times(inner.scale, scale)}; }
};

// An object's rectangle in its own layout units and the mapping of those units to pixels.
struct Frame {
  Rect rect;
  Affine toScreen;
};

Frame placeIn(const GameObject& object, const Frame& parent) {
  const RectTransform* layout = object.GetComponent<RectTransform>();
  const Rect rect = layout ? layout->layoutIn(parent.rect) : parent.rect;
  const Vector2 pivot = rect.position() + times(rect.size(), layout ? layout->pivot() : Vector2{0.5f, 0.5f});
  const Transform& transform = object.transform();
  const Vector2 offset{transform.localPosition.x, transform.localPosition.y};
  const Vector2 scale{transform.localScale.x, transform.localScale.y};
  // Scale about the pivot, then move: q -> pivot + offset + (q - pivot) * scale.
  const Affine own{pivot + offset - times(pivot, scale), scale};
  return {rect, parent.toScreen.after(own)};
}

// A world-space canvas: its rectangle centred on the object's world position, one canvas unit
// being the object's world scale, through the current camera (world y up, screen y down).
Frame worldSpaceFrame(const Canvas& canvas) {
  const Vector2 size = canvas.size();
  const Camera* camera = Camera::main(canvas.gameObject().world());
  if (!camera) return {{0, 0, size.x, size.y}, {{0, 0}, {0, 0}}};
  const Transform& transform = canvas.transform();
  const Vector3 scale = transform.lossyScale();
  const float ppu = camera->pixelsPerUnit();
  const Vector2 k{std::abs(scale.x) * ppu, std::abs(scale.y) * ppu};
  const Vector3 centre = camera->WorldToScreenPoint(transform.position());
  return {{0, 0, size.x, size.y}, {{centre.x - size.x * k.x / 2, centre.y - size.y * k.y / 2}, k}};
}

Frame canvasFrame(const Canvas& canvas) {
  if (canvas.renderMode() == Canvas::RenderMode::WorldSpace) return worldSpaceFrame(canvas);
  const float k = canvas.scaleFactor();
  const Vector2 size = canvas.size();
  return {{0, 0, size.x, size.y}, {{0, 0}, {k, k}}};
}

// The object's frame, laid out from `start` (the object of its outermost canvas; null when it
// is in no canvas, and then from the screen at one pixel per unit above its root).
Frame frameFrom(const GameObject& object, const GameObject* start) {
  if (&object == start) return canvasFrame(*object.GetComponent<Canvas>());
  if (object.parent()) return placeIn(object, frameFrom(*object.parent(), start));
  const Vector2 screen = Screen::size();
  return placeIn(object, {{0, 0, screen.x, screen.y}, {}});
}

Frame frameOf(const GameObject& object) {
  const Canvas* outermost = Canvas::of(object);
  return frameFrom(object, outermost ? &outermost->gameObject() : nullptr);
}

}  // namespace

void RectTransform::setAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
}

Rect RectTransform::layoutIn(Rect parent) const {
  const Vector2 size = times(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
  const Vector2 pivotPoint = parent.position() + times(parent.size(), lerp(anchorMin_, anchorMax_, pivot_)) + anchoredPosition_;
  const Vector2 origin = pivotPoint - times(size, pivot_);
  return {origin.x, origin.y, size.x, size.y};
}

Rect RectTransform::screenRect() const { return ScreenRectOf(gameObject()); }

Rect RectTransform::ScreenRectOf(const GameObject& object) {
  const Frame frame = frameOf(object);
  const Vector2 a = frame.toScreen.apply(frame.rect.position());
  const Vector2 b = frame.toScreen.apply(frame.rect.position() + frame.rect.size());
  const float left = std::min(a.x, b.x);
  const float top = std::min(a.y, b.y);
  return {left, top, std::max(a.x, b.x) - left, std::max(a.y, b.y) - top};
}

Vector2 RectTransform::ScreenScaleOf(const GameObject& object) {
  const Vector2 scale = frameOf(object).toScreen.scale;
  return {std::abs(scale.x), std::abs(scale.y)};
}

}  // namespace engine
