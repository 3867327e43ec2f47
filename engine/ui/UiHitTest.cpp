/*
 * Walks the root canvases in drawing order, letting each later hit replace the one before, so what
 * is left at the end is the top-most graphic. SelectableAt climbs from there to the owning
 * control.
 */
#include "engine/ui/UiHitTest.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Tree order is drawing order, so the last hit found is the top-most.
void hitInTree(const GameObject& object, Vector2 screen, Graphic*& top) {
  // Leaves out the whole subtree, whereas a disabled graphic is passed over alone and its object's
  // children are still tried.
  if (!object.activeSelf()) return;
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic && graphic->enabled() && graphic->raycastTarget() && graphic->screenRect().contains(screen)) {
      top = graphic;
    }
  }
  for (const auto& child : object.children()) hitInTree(*child, screen, top);
}

}  // namespace

Graphic* UiHitTest::Raycast(const World& world, Vector2 screen) {
  Graphic* top = nullptr;
  for (const Canvas* canvas : Canvas::rootCanvasesInDrawOrder(world)) hitInTree(canvas->gameObject(), screen, top);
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
