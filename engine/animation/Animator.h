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
// state of each layer, and each step advances every layer's clips, fires their events, takes
// transitions and writes the animated properties. Layers step in index order; where two
// layers animate the same property, the higher layer's value is the one written.
//
// The animation system steps every Animator that is active and enabled, once per frame after
// the Updates. A disabled animator (or one on an inactive object) is frozen: every layer's
// time and state and the parameters stay as they are, triggers stay set, nothing is written;
// enabling it continues.
//
// Animated properties are resolved on the first step (so a template may add children after
// the Animator). Every property that any clip of a layer animates is written by that layer on
// every step: from the playing clip, or, when the playing state does not animate it, with the
// value the property had on that first step. During a crossfade both states are sampled and
// blended by the elapsed share of the duration (the active flag is set while the blend is
// >= 0.5).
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

  // Layers of the controller, by index (0 is the base layer). GetLayerIndex logs a warning
  // and returns -1 for an unknown name; GetLayerName returns "" for an unknown index.
  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view layerName) const;
  std::string_view GetLayerName(int layerIndex) const;

  // An index that is not a layer logs a warning and reports no state (and no transition).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex = 0) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex = 0) const;
  bool IsInTransition(int layerIndex = 0) const;

  // One step of dt seconds; the animation system calls it.
  void step(float dt);
  // Whether further steps would change nothing until a parameter changes: on every layer the
  // default state was entered, no crossfade runs, the playing clip stands still
  // (AnimationClip::isStillFrom) and no transition out of the state has conditions that hold.
  bool isSettled() const;

  void Awake() override;

 protected:
  void OnTeardown() override;

 private:
  using Behaviours = std::vector<std::unique_ptr<StateMachineBehaviour>>;
  struct Playing {
    int state = -1;
    float time = 0;
    bool fresh = true;  // events at the current time have not fired yet
  };
  struct Track {
    int slot;  // index into the layer's bindings
    const AnimationClip::Curve* curve;
  };
  // The playing state of one layer and the properties its clips animate.
  struct Layer {
    int index = 0;
    const AnimatorController::Layer* asset = nullptr;
    std::vector<Behaviours> behaviours;  // per state
    Playing current;
    Playing next;
    const AnimatorController::Transition* transition = nullptr;
    float transitionElapsed = 0;
    bool defaultEntered = false;

    std::vector<std::vector<Track>> tracks;  // per state
    std::vector<int> bindings;               // slot -> index in the animator's bindings
    std::vector<float> rest;                 // per slot
    std::vector<float> pose;
    std::vector<float> nextPose;
  };

  int findParameter(std::string_view name, const char* operation) const;
  const Layer* layerAt(int layerIndex, const char* operation) const;
  static AnimatorStateInfo info(const Layer& layer, const Playing& playing);
  static const AnimationClip* clipOf(const Layer& layer, int state);
  static float normalizedTime(const Layer& layer, const Playing& playing);

  void reset();
  void bind();
  void bind(Layer& layer, const std::string& owner);
  void stepLayer(Layer& layer, float dt);
  void advance(const Layer& layer, Playing& playing, float dt);
  const AnimatorController::Transition* findTransition(const Layer& layer) const;
  static bool reachedExitTime(const Layer& layer, float exitTime);
  bool canFire(const Layer& layer, const AnimatorController::Transition& transition) const;
  bool conditionsHold(const AnimatorController::Transition& transition) const;
  bool layerSettled(const Layer& layer) const;
  void startTransition(Layer& layer, const AnimatorController::Transition& transition);
  void finishTransition(Layer& layer);
  void enterState(const Layer& layer, int state);
  void exitState(const Layer& layer, const Playing& playing);
  static void samplePose(const Layer& layer, const Playing& playing, std::vector<float>& pose);
  void applyPose(Layer& layer);

  std::shared_ptr<const AnimatorController> controller_;
  std::shared_ptr<const AnimatorController> pendingController_;
  bool hasPendingController_ = false;
  bool stepping_ = false;

  std::vector<char> parameters_;  // bool values and set triggers
  std::vector<Layer> layers_;

  bool bound_ = false;
  AnimationBindings bindings_;
};

}  // namespace engine
