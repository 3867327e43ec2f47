#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationBindings.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Component.h"

namespace engine {

// Runs an AnimatorController on its object: holds the parameter values and the playing
// state (one layer, index 0), and each step advances the clips, fires their events, takes
// transitions and writes the animated properties.
//
// The animation system steps every Animator that is active and enabled, once per frame after
// the Updates. A disabled animator (or one on an inactive object) is frozen: time, state and
// parameters stay as they are, triggers stay set, nothing is written; enabling it continues.
//
// Animated properties are resolved on the first step (so a template may add children after
// the Animator). Every property that any clip of the controller animates is written on every
// step: from the playing clip, or, when the playing state does not animate it, with the value
// the property had on that first step. During a crossfade both states are sampled and blended
// by the elapsed share of the duration (the active flag is set while the blend is >= 0.5).
class Animator final : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Resets parameters to their defaults and the state to the default state. Called from a
  // behaviour or clip event of this animator, it takes effect after the current step.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // An unknown name or a parameter of the other type logs a warning and changes nothing.
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  // A bool's value or whether a trigger is set; false (with a warning) for an unknown name.
  bool GetBool(std::string_view name) const;
  // Values by index of controller()->parameters(), for dumps.
  bool parameterValue(int index) const;

  // Only layer 0 exists; another index logs a warning and reports no state.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
  bool IsInTransition(int layerIndex) const;

  // One step of dt seconds; the animation system calls it.
  void step(float dt);
  // Whether further steps would change nothing until a parameter changes: the default state
  // was entered, no crossfade runs, the playing clip stands still (AnimationClip::isStillFrom)
  // and no transition out of it has conditions that hold.
  bool isSettled() const;

  void Awake() override;

 protected:
  void OnTeardown() override;

 private:
  struct Playing {
    int state = -1;
    float time = 0;
    bool fresh = true;  // events at the current time have not fired yet
  };
  struct Track {
    int binding;
    const AnimationClip::Curve* curve;
  };

  int findParameter(std::string_view name, const char* operation) const;
  bool layerValid(int layerIndex, const char* operation) const;
  AnimatorStateInfo info(const Playing& playing) const;
  const AnimationClip* clipOf(int state) const;
  float normalizedTime(const Playing& playing) const;

  void reset();
  void bind();
  void advance(Playing& playing, float dt);
  const AnimatorController::Transition* findTransition() const;
  bool reachedExitTime(const Playing& playing, float exitTime) const;
  bool canFire(const AnimatorController::Transition& transition) const;
  bool conditionsHold(const AnimatorController::Transition& transition) const;
  void startTransition(const AnimatorController::Transition& transition);
  void finishTransition();
  void enterState(int state);
  void exitState(const Playing& playing);
  void samplePose(const Playing& playing, std::vector<float>& pose) const;
  void applyPose();

  std::shared_ptr<const AnimatorController> controller_;
  std::shared_ptr<const AnimatorController> pendingController_;
  bool hasPendingController_ = false;
  bool stepping_ = false;

  std::vector<char> parameters_;  // bool values and set triggers
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;  // per state
  Playing current_;
  Playing next_;
  const AnimatorController::Transition* transition_ = nullptr;
  float transitionElapsed_ = 0;
  bool defaultEntered_ = false;

  bool bound_ = false;
  AnimationBindings bindings_;
  std::vector<std::vector<Track>> tracks_;  // per state
  std::vector<float> rest_;
  std::vector<float> pose_;
  std::vector<float> nextPose_;
};

}  // namespace engine
