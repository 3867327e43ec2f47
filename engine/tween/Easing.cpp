/*
 * Bends clamped tween progress along linear or quadratic curves.
 */
#include "engine/tween/Easing.h"

#include <algorithm>

namespace engine {

float Easing::evaluate(Type type, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (type) {
    case Type::Linear:
      return t;
    case Type::InQuad:
      return t * t;
    case Type::OutQuad:
      return t * (2 - t);
    case Type::InOutQuad:
      // Two parabolas meeting at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
  }
  return t;
}

}  // namespace engine
