#pragma once

#include <string_view>

namespace engine {

// What an Animator reports about one of its states. `name` points into the controller, which
// the animator keeps alive; an empty name means "no state" (no controller, or no next state).
struct AnimatorStateInfo {
  int index = -1;
  std::string_view name;
  float normalizedTime = 0;  // playing time / clip length; counts loops, may exceed 1
  float length = 0;          // seconds
  bool loop = false;

  bool IsName(std::string_view stateName) const { return index >= 0 && name == stateName; }
};

}  // namespace engine
