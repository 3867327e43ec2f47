#pragma once

#include "engine/core/Vector.h"

namespace engine {

// The size of the surface the game is shown on, in pixels. The front end sets it (the window,
// the headless runner); portrait 540 x 960 until then. Screen space has its origin at the top
// left corner with y growing downwards.
class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  static int width();
  static int height();
  static Vector2 size();
  // A non-positive size is logged and ignored (false).
  static bool setSize(int width, int height);
};

}  // namespace engine
