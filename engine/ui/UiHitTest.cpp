#include "engine/ui/UiHitTest.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/KeptComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Whether `a` is drawn over `b` in the same canvas: later in tree order, or later on the
// same object.
bool drawsOver(const World& world, const Graphic& a, const Graphic& b) {
  const GameObject& object = a.gameObject();
  if (&object != &b.gameObject()) return world.isBeforeInTree(b.gameObject(), object);
  for (const auto& component : object.components()) {
    if (component.get() == &a) return false;
    if (component.get() == &b) return true;
  }
  return false;
}

}  // namespace

Graphic* UiHitTest::Raycast(const World& world, Vector2 screen) {
  const std::vector<Canvas*> canvases = Canvas::rootCanvasesInDrawOrder(world);
  Graphic* top = nullptr;
  std::ptrdiff_t topCanvas = -1;
  KeptComponents<Graphic>::of(world).forEach([&](Graphic& graphic) {
    if (!graphic.screenRect().contains(screen)) return;
    const auto found = std::find(canvases.begin(), canvases.end(), Canvas::of(graphic.gameObject()));
    if (found == canvases.end()) return;  // outside any canvas drawn
    const std::ptrdiff_t canvas = found - canvases.begin();
    if (!top || canvas > topCanvas || (canvas == topCanvas && drawsOver(world, graphic, *top))) {
      top = &graphic;
      topCanvas = canvas;
    }
  });
  return top;
}

bool UiHitTest::IsOverGui(const World& world, Vector2 screen) { return Raycast(world, screen) != nullptr; }

Selectable* UiHitTest::SelectableAt(const World& world, Vector2 screen) {
  Graphic* hit = Raycast(world, screen);
  // An icon inside a button resolves to the button this way; without a hit the loop body does not
  // run.
  for (const GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent()) {
    for (const auto& component : o->components()) {
      auto* control = dynamic_cast<Selectable*>(component.get());
      if (control && control->isActiveAndEnabled()) return control;
    }
  }
  return nullptr;
}

}  // namespace engine
