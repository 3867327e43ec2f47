#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "engine/core/World.h"

namespace engine {

void Canvas::setReferenceResolution(Vector2 resolution) {
  if (!(resolution.x > 0) || !(resolution.y > 0) || !std::isfinite(resolution.x) || !std::isfinite(resolution.y)) {
    Debug::LogError("Canvas '" + gameObject().name() + "': reference resolution " + std::to_string(resolution.x) +
                    " x " + std::to_string(resolution.y) + " ignored");
    return;
  }
  referenceResolution_ = resolution;
}

void Canvas::setMatchWidthOrHeight(float match) { match_ = std::isnan(match) ? 0 : std::clamp(match, 0.0f, 1.0f); }

float Canvas::scaleFactor() const {
  const Vector2 screen = Screen::size();
  const float logWidth = std::log2(screen.x / referenceResolution_.x);
  const float logHeight = std::log2(screen.y / referenceResolution_.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

Vector2 Canvas::size() const { return Screen::size() * (1 / scaleFactor()); }

Canvas* Canvas::of(const GameObject& object) {
  Canvas* outermost = nullptr;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (Canvas* canvas = o->GetComponent<Canvas>()) outermost = canvas;
  }
  return outermost;
}

std::vector<Canvas*> Canvas::rootCanvasesInDrawOrder(const World& world) {
  std::vector<Canvas*> canvases;
  world.visit([&](GameObject& object) {
    Canvas* canvas = object.GetComponent<Canvas>();
    if (canvas && canvas->isActiveAndEnabled() && of(object) == canvas) canvases.push_back(canvas);
    return true;
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  return canvases;
}

}  // namespace engine
