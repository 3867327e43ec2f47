#include "engine/animation/AnimatorController.h"

#include <stdexcept>

namespace engine {

namespace {

template <class List>
int indexByName(const List& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int AnimatorController::parameterIndex(std::string_view name) const { return indexByName(parameters_, name); }

int AnimatorController::stateIndex(std::string_view name) const { return indexByName(states_, name); }

AnimatorController::Builder::Builder(std::string name) : name_(std::move(name)) {}

AnimatorController::Builder& AnimatorController::Builder::addBool(std::string name, bool defaultValue) {
  parameters_.push_back({std::move(name), ParameterType::Bool, defaultValue});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::addTrigger(std::string name) {
  parameters_.push_back({std::move(name), ParameterType::Trigger, false});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::addState(std::string name,
                                                                   std::shared_ptr<const AnimationClip> clip) {
  states_.push_back({std::move(name), std::move(clip), {}});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::withBehaviour(BehaviourFactory factory) {
  if (states_.empty()) throw std::invalid_argument("AnimatorController '" + name_ + "': withBehaviour before any state");
  if (!factory) throw std::invalid_argument("AnimatorController '" + name_ + "': empty behaviour factory");
  states_.back().behaviours.push_back(std::move(factory));
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::defaultState(std::string name) {
  defaultState_ = std::move(name);
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::addTransition(std::string from, std::string to) {
  if (from.empty()) throw std::invalid_argument("AnimatorController '" + name_ + "': transition without a source state");
  transitions_.push_back({std::move(from), std::move(to), {}});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::addAnyStateTransition(std::string to) {
  transitions_.push_back({{}, std::move(to), {}});
  return *this;
}

AnimatorController::Builder::PendingTransition& AnimatorController::Builder::lastTransition(const char* operation) {
  if (transitions_.empty()) {
    throw std::invalid_argument("AnimatorController '" + name_ + "': " + operation + " before any transition");
  }
  return transitions_.back();
}

AnimatorController::Builder& AnimatorController::Builder::when(std::string parameter) {
  lastTransition("when").conditions.push_back({std::move(parameter), ConditionMode::If});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::whenNot(std::string parameter) {
  lastTransition("whenNot").conditions.push_back({std::move(parameter), ConditionMode::IfNot});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::exitTime(float normalizedTime) {
  PendingTransition& t = lastTransition("exitTime");
  t.hasExitTime = true;
  t.exitTime = normalizedTime < 0 ? 0 : normalizedTime;
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::duration(float seconds) {
  lastTransition("duration").duration = seconds < 0 ? 0 : seconds;
  return *this;
}

std::shared_ptr<const AnimatorController> AnimatorController::Builder::build() const {
  const std::string where = "AnimatorController '" + name_ + "': ";
  auto fail = [&](const std::string& what) { throw std::invalid_argument(where + what); };
  if (states_.empty()) fail("no states");

  auto controller = std::make_shared<AnimatorController>();
  controller->name_ = name_;
  for (const auto& p : parameters_) {
    if (controller->parameterIndex(p.name) >= 0) fail("parameter '" + p.name + "' declared twice");
    controller->parameters_.push_back(p);
  }
  for (const auto& s : states_) {
    if (controller->stateIndex(s.name) >= 0) fail("state '" + s.name + "' declared twice");
    controller->states_.push_back({s.name, s.clip, s.behaviours, {}});
  }
  auto stateOf = [&](const std::string& name) {
    const int index = controller->stateIndex(name);
    if (index < 0) fail("unknown state '" + name + "'");
    return index;
  };
  controller->defaultState_ = defaultState_.empty() ? 0 : stateOf(defaultState_);

  for (const auto& pending : transitions_) {
    Transition t;
    t.source = pending.from.empty() ? kAnyState : stateOf(pending.from);
    t.destination = stateOf(pending.to);
    t.hasExitTime = pending.hasExitTime;
    t.exitTime = pending.exitTime;
    t.duration = pending.duration;
    const std::string label = (pending.from.empty() ? "Any State" : pending.from) + " -> " + pending.to;
    if (t.conditions.empty() && pending.conditions.empty() && !t.hasExitTime) {
      fail("transition " + label + " has neither conditions nor an exit time");
    }
    for (const auto& c : pending.conditions) {
      const int parameter = controller->parameterIndex(c.parameter);
      if (parameter < 0) fail("transition " + label + " uses unknown parameter '" + c.parameter + "'");
      if (c.mode == ConditionMode::IfNot && controller->parameters_[parameter].type == ParameterType::Trigger) {
        fail("transition " + label + " waits for trigger '" + c.parameter + "' to be unset");
      }
      t.conditions.push_back({parameter, c.mode});
    }
    const int index = static_cast<int>(controller->transitions_.size());
    controller->transitions_.push_back(std::move(t));
    if (pending.from.empty()) {
      controller->anyStateTransitions_.push_back(index);
    } else {
      controller->states_[controller->transitions_.back().source].transitions.push_back(index);
    }
  }
  return controller;
}

}  // namespace engine
