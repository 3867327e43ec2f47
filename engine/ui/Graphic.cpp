#include "engine/ui/Graphic.h"

#include "engine/core/KeptComponents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect Graphic::screenRect() const { return RectTransform::ScreenRectOf(gameObject()); }

void Graphic::setRaycastTarget(bool target) {
  raycastTarget_ = target;
  // A graphic that is not live is in no list, whatever it targets.
  if (isLive()) keepAsTarget();
}

void Graphic::OnLiveChanged() { keepAsTarget(); }

void Graphic::keepAsTarget() {
  KeptComponents<Graphic>::of(gameObject().world()).keep(*this, isLive() && raycastTarget_);
}

}  // namespace engine
