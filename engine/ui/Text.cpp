/*
 * Guards the label's font size and turns it into pixels by the vertical scale at the object.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/log/Debug.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::setFontSize(float size) {
  // Negating the comparison catches NaN too, since NaN > 0 is false.
  if (!(size > 0) || !std::isfinite(size)) {
    Debug::LogError("Text '" + gameObject().name() + "': font size " + std::to_string(size) + " ignored");
    return;
  }
  fontSize_ = size;
}

float Text::pixelSize() const { return fontSize_ * RectTransform::ScreenScaleOf(gameObject()).y; }

void Text::setAlignment(Align horizontal, Align vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
}

}  // namespace engine
