#pragma once

namespace engine {

// Easing curves: map the elapsed share of a tween (0 to 1) to the share of its change.
class Easing {
 public:
  enum class Type { Linear, InQuad, OutQuad, InOutQuad };
  // The curve a tween uses unless told otherwise.
  static constexpr Type kDefault = Type::OutQuad;

  // t is clamped to [0, 1]; every curve maps 0 to 0 and 1 to 1.
  static float evaluate(Type type, float t);
};

}  // namespace engine
