#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/core/KeptComponents.h"
#include "engine/core/World.h"

namespace engine {

void Canvas::setReferenceResolution(Vector2 resolution) {
  // Written as !(x > 0) so that NaN is refused too.
  if (!(resolution.x > 0) || !(resolution.y > 0) || !std::isfinite(resolution.x) || !std::isfinite(resolution.y)) {
    Debug::LogError("Canvas '" + gameObject().name() + "': reference resolution " + std::to_string(resolution.x) +
                    " x " + std::to_string(resolution.y) + " ignored");
    return;
  }
  referenceResolution_ = resolution;
}

// NaN needs its own test because std::clamp would let it through.
void Canvas::setMatchWidthOrHeight(float match) { match_ = std::isnan(match) ? 0 : std::clamp(match, 0.0f, 1.0f); }

float Canvas::scaleFactor() const {
  if (renderMode_ == RenderMode::WorldSpace) {
    const Camera* camera = Camera::main(gameObject().world());
    return camera ? camera->pixelsPerUnit() * std::abs(transform().lossyScale().y) : 0;
  }
  const Vector2 screen = Screen::size();
  const float logWidth = std::log2(screen.x / referenceResolution_.x);
  const float logHeight = std::log2(screen.y / referenceResolution_.y);
  // Blending logarithms gives a geometric mean: 540 x 960 on a 1080 x 960 screen has ratios 2 and
  // 1, and match 0.5 gives 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

Vector2 Canvas::size() const {
  // Returning here also avoids dividing by the 0 that scaleFactor gives without a camera.
  if (renderMode_ == RenderMode::WorldSpace) return referenceResolution_;
  return Screen::size() * (1 / scaleFactor());
}

Canvas* Canvas::of(const GameObject& object) {
  Canvas* outermost = nullptr;
  for (const GameObject* o = &object; o; o = o->parent()) {
    // The walk goes on to the top, so a canvas higher up replaces one found before.
    if (Canvas* canvas = o->GetComponent<Canvas>()) outermost = canvas;
  }
  return outermost;
}

std::vector<Canvas*> Canvas::rootCanvasesInDrawOrder(const World& world) {
  std::vector<Canvas*> canvases;
  KeptComponents<Canvas>::of(world).forEach([&](Canvas& canvas) {
    if (of(canvas.gameObject()) == &canvas) canvases.push_back(&canvas);
  });
  const auto drawKey = [](const Canvas* c) {
    return std::pair(c->renderMode() == RenderMode::ScreenSpaceOverlay, c->sortingOrder());
  };
  std::sort(canvases.begin(), canvases.end(), [&](const Canvas* a, const Canvas* b) {
    if (drawKey(a) != drawKey(b)) return drawKey(a) < drawKey(b);
    return world.isBeforeInTree(a->gameObject(), b->gameObject());
  });
  return canvases;
}

void Canvas::OnLiveChanged() { KeptComponents<Canvas>::of(gameObject().world()).keep(*this, isLive()); }

}  // namespace engine
