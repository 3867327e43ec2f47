#pragma once

#include "engine/animation/AnimatorStateInfo.h"

namespace engine {

class Animator;

// Code attached to a state of an AnimatorController. Each Animator makes its own instances
// from the controller's factories, so a behaviour may keep per-animator fields.
//   OnStateEnter  when a transition into the state starts (for the default state: on the
//                 animator's first step);
//   OnStateExit   when the transition out of the state has finished.
class StateMachineBehaviour {
 public:
  StateMachineBehaviour() = default;
  virtual ~StateMachineBehaviour() = default;
  StateMachineBehaviour(const StateMachineBehaviour&) = delete;
  StateMachineBehaviour& operator=(const StateMachineBehaviour&) = delete;

  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
};

}  // namespace engine
