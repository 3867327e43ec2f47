/*
 * Gathers parameters, layers, states and transitions by name in a Builder, then turns them into a
 * controller whose parts refer to one another by index. The chained calls append to pending lists
 * or adjust the newest entry, and the names they use are resolved only in build(), so a transition
 * may mention a state or parameter that is added later. build() copies the parameters first,
 * because the conditions of every layer are looked up among them. Faults leave through fail() as
 * exceptions.
 */
#include "engine/animation/AnimatorController.h"

#include <stdexcept>

namespace engine {

namespace {

// Linear search that returns the first match. The -1 for "absent" has the same value as kAnyState,
// so a caller must test it before storing it as a transition's source.
template <class List>
int indexByName(const List& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int AnimatorController::parameterIndex(std::string_view name) const { return indexByName(parameters_, name); }

int AnimatorController::layerIndex(std::string_view name) const { return indexByName(layers_, name); }

int AnimatorController::Layer::stateIndex(std::string_view stateName) const { return indexByName(states, stateName); }

AnimatorController::Builder::Builder(std::string name) : name_(std::move(name)) {
  // Layer 0 exists from the start, so currentLayer() can call back() without an emptiness check.
  layers_.push_back({std::string(kBaseLayer), {}, {}, {}});
}

void AnimatorController::Builder::fail(const std::string& what) const {
  throw std::invalid_argument("AnimatorController '" + name_ + "': " + what);
}

AnimatorController::Builder& AnimatorController::Builder::addBool(std::string name, bool defaultValue) {
  parameters_.push_back({std::move(name), ParameterType::Bool, defaultValue});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::addTrigger(std::string name) {
  parameters_.push_back({std::move(name), ParameterType::Trigger, false});
  return *this;
}

bool AnimatorController::Builder::declares(std::string_view parameter) const {
  return indexByName(parameters_, parameter) >= 0;
}

AnimatorController::Builder& AnimatorController::Builder::addLayer(std::string name) {
  layers_.push_back({std::move(name), {}, {}, {}});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::addPopupLayer(std::string parameter,
                                                                        std::shared_ptr<const AnimationClip> showClip,
                                                                        std::shared_ptr<const AnimationClip> hideClip) {
  // An existing parameter is reused whatever its type. If it is a trigger, build() later rejects
  // the layer because of the whenNot below.
  if (!declares(parameter)) addBool(parameter);
  const std::string hidden(kPopupHidden);
  const std::string shown(kPopupShown);
  const std::string hiding(kPopupHiding);
  // Must be taken before the chain below moves hideClip into the Hiding state.
  auto hiddenPose = hideClip ? hideClip->endPose() : nullptr;
  // Order matters here: Hidden is added first and so becomes the default state, and each when,
  // whenNot or exitTime applies to the transition just before it. Of the two ways out of Hiding,
  // reopening comes first and is tried before the exit at the end of the clip. The new layer stays
  // current afterwards, so later addState calls land in it.
  return addLayer(parameter)
      .addState(hidden, std::move(hiddenPose))
      .addState(shown, std::move(showClip))
      .addState(hiding, std::move(hideClip))
      .addTransition(hidden, shown).when(parameter)
      .addTransition(shown, hiding).whenNot(parameter)
      .addTransition(hiding, shown).when(parameter)
      .addTransition(hiding, hidden).exitTime(1);
}

AnimatorController::Builder& AnimatorController::Builder::addState(std::string name,
                                                                   std::shared_ptr<const AnimationClip> clip) {
  currentLayer().states.push_back({std::move(name), std::move(clip), {}});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::withBehaviour(BehaviourFactory factory) {
  if (currentLayer().states.empty()) fail("withBehaviour before any state");
  // Calling an empty std::function throws std::bad_function_call, so it is refused here, where the
  // mistake is made, and not when the factory is used.
  if (!factory) fail("empty behaviour factory");
  currentLayer().states.back().behaviours.push_back(std::move(factory));
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::defaultState(std::string name) {
  currentLayer().defaultState = std::move(name);
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::addTransition(std::string from, std::string to) {
  // An empty source is how a pending transition marks the Any State, so letting one through here
  // would silently change its meaning.
  if (from.empty()) fail("transition without a source state");
  currentLayer().transitions.push_back({std::move(from), std::move(to), {}});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::addAnyStateTransition(std::string to) {
  currentLayer().transitions.push_back({{}, std::move(to), {}});
  return *this;
}

AnimatorController::Builder::PendingTransition& AnimatorController::Builder::lastTransition(const char* operation) {
  // Only the current layer counts: right after addLayer this fails even if earlier layers have
  // transitions. The check also keeps back() off an empty vector.
  if (currentLayer().transitions.empty()) fail(std::string(operation) + " before any transition");
  return currentLayer().transitions.back();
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
  // Negative values become 0, but values above 1 are kept, since normalised time counts loops: 2.5
  // means two and a half plays of the clip.
  t.exitTime = normalizedTime < 0 ? 0 : normalizedTime;
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::duration(float seconds) {
  lastTransition("duration").duration = seconds < 0 ? 0 : seconds;
  return *this;
}

AnimatorController::Layer AnimatorController::Builder::buildLayer(const PendingLayer& pending,
                                                                  const AnimatorController& controller) const {
  // Faults in the base layer read as they did before there were layers.
  const std::string where = pending.name == kBaseLayer ? "" : "layer '" + pending.name + "': ";
  // This holds for layer 0 too, so a builder given nothing but popup layers still needs a state in
  // the base layer.
  if (pending.states.empty()) fail(where + "no states");

  Layer layer;
  layer.name = pending.name;
  for (const auto& s : pending.states) {
    // The layer holds just the states copied so far, so a hit means an earlier state has the same
    // name.
    if (layer.stateIndex(s.name) >= 0) fail(where + "state '" + s.name + "' declared twice");
    layer.states.push_back({s.name, s.clip, s.behaviours, {}});
  }
  // Usable only once all states are copied. It throws instead of returning -1, which as a source
  // would read as the Any State.
  auto stateOf = [&](const std::string& name) {
    const int index = layer.stateIndex(name);
    if (index < 0) fail(where + "unknown state '" + name + "'");
    return index;
  };
  layer.defaultState = pending.defaultState.empty() ? 0 : stateOf(pending.defaultState);

  for (const auto& p : pending.transitions) {
    Transition t;
    t.source = p.from.empty() ? kAnyState : stateOf(p.from);
    t.destination = stateOf(p.to);
    t.hasExitTime = p.hasExitTime;
    t.exitTime = p.exitTime;
    t.duration = p.duration;
    const std::string label = where + "transition " + (p.from.empty() ? "Any State" : p.from) + " -> " + p.to;
    // With nothing to wait for, such a transition would be ready to fire at every check.
    if (p.conditions.empty() && !t.hasExitTime) fail(label + " has neither conditions nor an exit time");
    for (const auto& c : p.conditions) {
      const int parameter = controller.parameterIndex(c.parameter);
      if (parameter < 0) fail(label + " uses unknown parameter '" + c.parameter + "'");
      if (c.mode == ConditionMode::IfNot && controller.parameters_[parameter].type == ParameterType::Trigger) {
        fail(label + " waits for trigger '" + c.parameter + "' to be unset");
      }
      t.conditions.push_back({parameter, c.mode});
    }
    // Taken before the push below, so it is the position the transition is about to get.
    const int index = static_cast<int>(layer.transitions.size());
    // Each index is filed under its source in the order added, which keeps the evaluation order.
    // For Idle -> Run, Any State -> Hit, Run -> Idle, the indices are 0, 1 and 2: Idle lists 0,
    // the Any State list holds 1 and Run lists 2.
    if (t.source == kAnyState) {
      layer.anyStateTransitions.push_back(index);
    } else {
      layer.states[static_cast<std::size_t>(t.source)].transitions.push_back(index);
    }
    layer.transitions.push_back(std::move(t));
  }
  return layer;
}

// Copies out of the builder and leaves it unchanged, so calling it again yields a separate, equal
// controller.
std::shared_ptr<const AnimatorController> AnimatorController::Builder::build() const {
  auto controller = std::make_shared<AnimatorController>();
  controller->name_ = name_;
  for (const auto& p : parameters_) {
    if (controller->parameterIndex(p.name) >= 0) fail("parameter '" + p.name + "' declared twice");
    controller->parameters_.push_back(p);
  }
  for (const auto& pending : layers_) {
    // Catches addLayer with the base layer's name, and also two popup layers for one parameter,
    // since both would be named after it.
    if (controller->layerIndex(pending.name) >= 0) fail("layer '" + pending.name + "' declared twice");
    controller->layers_.push_back(buildLayer(pending, *controller));
  }
  return controller;
}

}  // namespace engine
