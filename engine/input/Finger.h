#pragma once

#include "engine/core/Vector.h"

namespace engine {

// One pointer touching the screen, as the touch step reports it. Screen positions are pixels
// from the top left corner; the world position is the screen position seen through the
// current camera at depth 0 (zero, with hasWorldPosition false, when there is no camera).
struct Finger {
  int index = 0;  // the pointer id given by the front end
  float age = 0;  // seconds since it went down (the sum of the frame steps since then)
  Vector2 screenPosition{};
  Vector2 startScreenPosition{};
  Vector2 lastScreenPosition{};  // where it was in the previous frame
  Vector3 worldPosition{};
  bool hasWorldPosition = false;
  bool startedOverGui = false;
  bool isOverGui = false;
  bool down = false;  // went down in this frame
  bool up = false;    // came up in this frame
  bool tap = false;   // came up in this frame within the tap rules

  Vector2 screenDelta() const { return screenPosition - lastScreenPosition; }
};

}  // namespace engine
