/*
 * Compares the window's ratio with the game's: a wider window keeps its full height, any other its
 * full width.
 */
#include "app/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace ripen::app {

Letterbox Letterbox::fit(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight) {
  // A window side of 0 counts as 1, which keeps the divisions defined.
  const int width = std::max(windowWidth, 1);
  const int height = std::max(windowHeight, 1);
  const double aspect = static_cast<double>(std::max(aspectWidth, 1)) / std::max(aspectHeight, 1);
  Letterbox box;
  if (static_cast<double>(width) / height > aspect) {
    box.height = height;
    box.width = std::clamp(static_cast<int>(std::lround(height * aspect)), 1, width);
  } else {
    box.width = width;
    box.height = std::clamp(static_cast<int>(std::lround(width / aspect)), 1, height);
  }
  // An odd spare pixel goes right or below: 437 spare gives 218 and 219.
  box.x = (width - box.width) / 2;
  box.y = (height - box.height) / 2;
  return box;
}

}  // namespace ripen::app
