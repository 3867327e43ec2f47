/*
 * Finds a graphic's screen rectangle by asking RectTransform about its game object.
 */
#include "engine/Graphic.h"

#include "engine/RectTransform.h"

namespace engine {

Rect Graphic::screenRect() const { return RectTransform::ScreenRectOf(gameObject()); }

}  // namespace engine
