#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

// The state machines an Animator runs: bool and trigger parameters shared by every layer, and
// one or more layers, each a state machine of its own (states that play a clip, transitions
// between them). A controller is an immutable asset shared by every animator that uses it
// (content/ builds them in code with the Builder); animators hold the parameters and the
// playing state of each layer.
//
//   auto controller = AnimatorController::Builder("TileIcon")
//       .addTrigger("transform")
//       .addState("Idle", idleClip)              // the first state is the default one
//       .addState("Transform", transformClip)
//           .withBehaviour<DestroyView>()        // attaches to the state added last
//       .addTransition("Idle", "Transform").when("transform").duration(0.1f)
//       .addTransition("Transform", "Idle").exitTime(1)
//       .addLayer("Badge")                       // states and transitions from here on are
//       .addState("Off")                         // the Badge layer's
//       ...
//       .build();
//
// States and transitions before the first addLayer form layer 0, the "Base Layer". State names
// are unique within a layer; transitions join states of the layer they are added to.
//
// A transition fires when all its conditions hold and, if it has an exit time, once the
// source state's normalised time has reached that exit time. Transitions of the Any State are
// tried first (never towards the state that is already playing), then those of the current
// state in the order they were added; the first that fires starts. A transition crossfades
// over `duration` seconds (0: at once) and cannot be interrupted. Firing consumes the
// triggers of its conditions; a trigger stays set until a transition consumes it. Layers step
// in index order, so when transitions of two layers wait for the same trigger, the lower layer
// that can fire takes it and the other does not see it.
class AnimatorController {
 public:
  enum class ParameterType : std::uint8_t { Bool, Trigger };
  enum class ConditionMode : std::uint8_t { If, IfNot };  // IfNot only for bools

  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultValue = false;
  };

  struct Condition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
  };

  static constexpr int kAnyState = -1;

  struct Transition {
    int source = kAnyState;
    int destination = -1;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;   // normalised time of the source state
    float duration = 0;   // seconds
  };

  using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state of length 0
    std::vector<BehaviourFactory> behaviours;
    std::vector<int> transitions;  // indices into transitions(), in evaluation order
  };

  // One state machine. Indices of states and transitions are local to the layer.
  struct Layer {
    std::string name;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<int> anyStateTransitions;  // indices into transitions, in evaluation order
    int defaultState = 0;

    int stateIndex(std::string_view stateName) const;  // -1 when absent
  };

  static constexpr std::string_view kBaseLayer = "Base Layer";
  // The states of a layer made by Builder::addPopupLayer.
  static constexpr std::string_view kPopupHidden = "Hidden";
  static constexpr std::string_view kPopupShown = "Shown";
  static constexpr std::string_view kPopupHiding = "Hiding";

  class Builder;

  const std::string& name() const { return name_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Layer>& layers() const { return layers_; }  // never empty

  // -1 when absent.
  int parameterIndex(std::string_view name) const;
  int layerIndex(std::string_view name) const;

 private:
  std::string name_;
  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
};

class AnimatorController::Builder {
 public:
  explicit Builder(std::string name);

  Builder& addBool(std::string name, bool defaultValue = false);
  Builder& addTrigger(std::string name);

  // Starts a new layer: the states and transitions added next belong to it.
  Builder& addLayer(std::string name);
  // A layer named after `parameter` that shows and hides one popup: in "Hidden" (the default
  // state) it holds the last pose of `hideClip`; the bool `parameter` turning true plays
  // `showClip` ("Shown", which holds its end), turning false plays `hideClip` ("Hiding") and
  // then rests in "Hidden". Reopening while hiding plays `showClip` from its start. Declares
  // the bool (default false) unless a parameter of that name exists already. Either clip may
  // be null; the popup then switches without animation.
  Builder& addPopupLayer(std::string parameter, std::shared_ptr<const AnimationClip> showClip,
                         std::shared_ptr<const AnimationClip> hideClip);

  Builder& addState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
  Builder& withBehaviour(BehaviourFactory factory);
  template <class B>
  Builder& withBehaviour() {
    return withBehaviour([] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<B>()); });
  }
  Builder& defaultState(std::string name);

  Builder& addTransition(std::string from, std::string to);
  Builder& addAnyStateTransition(std::string to);
  // The following apply to the transition added last to the current layer.
  Builder& when(std::string parameter);     // a trigger is set, or a bool is true
  Builder& whenNot(std::string parameter);  // a bool is false
  Builder& exitTime(float normalizedTime);
  Builder& duration(float seconds);

  // Throws std::invalid_argument naming the fault: a layer without states, an unknown state or
  // parameter, a repeated name (parameter, layer, or state within a layer), IfNot on a trigger,
  // a transition without conditions or exit time.
  std::shared_ptr<const AnimatorController> build() const;

 private:
  struct PendingCondition {
    std::string parameter;
    ConditionMode mode;
  };
  struct PendingTransition {
    std::string from;  // empty: Any State
    std::string to;
    std::vector<PendingCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
  };
  struct PendingState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    std::vector<BehaviourFactory> behaviours;
  };

  struct PendingLayer {
    std::string name;
    std::vector<PendingState> states;
    std::vector<PendingTransition> transitions;
    std::string defaultState;
  };

  PendingLayer& currentLayer() { return layers_.back(); }
  PendingTransition& lastTransition(const char* operation);
  bool declares(std::string_view parameter) const;
  [[noreturn]] void fail(const std::string& what) const;
  Layer buildLayer(const PendingLayer& pending, const AnimatorController& controller) const;

  std::string name_;
  std::vector<AnimatorController::Parameter> parameters_;
  std::vector<PendingLayer> layers_;
};

}  // namespace engine
