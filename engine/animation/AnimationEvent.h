#pragma once

#include <string>

#include "engine/core/HandlerTable.h"

namespace engine {

class GameObject;

// A call by name placed at a time of a clip. When the clip passes that time, the operation
// runs on every component of the animated object (the one carrying the Animator or the
// Animation) whose handler table offers it; when none there does, on those of the nearest
// ancestor that offers it (a tile's "icon" animator reaching the component on the tile).
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  Arguments args;

  // Calls the operation on the receiver's components, else on its nearest ancestor's. Throws
  // NullReferenceError when none of them offers it, and the other CallErrors of the call
  // itself. Animator and Animation catch these per event and log them, so a broken event
  // never stops the frame.
  void fire(GameObject& receiver) const;
};

}  // namespace engine
