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

// The state machine an Animator runs: bool and trigger parameters, states that play a clip,
// transitions between them. A controller is an immutable asset shared by every animator that
// uses it (content/ builds them in code with the Builder); animators hold the parameters and
// the playing state.
//
//   auto controller = AnimatorController::Builder("TileIcon")
//       .addTrigger("transform")
//       .addState("Idle", idleClip)              // the first state is the default one
//       .addState("Transform", transformClip)
//           .withBehaviour<DestroyView>()        // attaches to the state added last
//       .addTransition("Idle", "Transform").when("transform").duration(0.1f)
//       .addTransition("Transform", "Idle").exitTime(1)
//       .build();
//
// A transition fires when all its conditions hold and, if it has an exit time, once the
// source state's normalised time has reached that exit time. Transitions of the Any State are
// tried first (never towards the state that is already playing), then those of the current
// state in the order they were added; the first that fires starts. A transition crossfades
// over `duration` seconds (0: at once) and cannot be interrupted. Firing consumes the
// triggers of its conditions; a trigger stays set until a transition consumes it.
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

  class Builder;

  const std::string& name() const { return name_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  const std::vector<int>& anyStateTransitions() const { return anyStateTransitions_; }
  int defaultState() const { return defaultState_; }

  // -1 when absent.
  int parameterIndex(std::string_view name) const;
  int stateIndex(std::string_view name) const;

 private:
  std::string name_;
  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<int> anyStateTransitions_;
  int defaultState_ = 0;
};

class AnimatorController::Builder {
 public:
  explicit Builder(std::string name);

  Builder& addBool(std::string name, bool defaultValue = false);
  Builder& addTrigger(std::string name);

  Builder& addState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
  Builder& withBehaviour(BehaviourFactory factory);
  template <class B>
  Builder& withBehaviour() {
    return withBehaviour([] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<B>()); });
  }
  Builder& defaultState(std::string name);

  Builder& addTransition(std::string from, std::string to);
  Builder& addAnyStateTransition(std::string to);
  // The following apply to the transition added last.
  Builder& when(std::string parameter);     // a trigger is set, or a bool is true
  Builder& whenNot(std::string parameter);  // a bool is false
  Builder& exitTime(float normalizedTime);
  Builder& duration(float seconds);

  // Throws std::invalid_argument naming the fault: no states, an unknown state or parameter,
  // a repeated name, IfNot on a trigger, a transition without conditions or exit time.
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

  PendingTransition& lastTransition(const char* operation);

  std::string name_;
  std::vector<AnimatorController::Parameter> parameters_;
  std::vector<PendingState> states_;
  std::vector<PendingTransition> transitions_;
  std::string defaultState_;
};

}  // namespace engine
