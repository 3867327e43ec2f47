/*
 * Asks RectTransform for the rectangle on each call and stores nothing.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

Rect Graphic::screenRect() const { return RectTransform::ScreenRectOf(gameObject()); }

}  // namespace engine
