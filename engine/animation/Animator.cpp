/*
 * Plays a controller's state machines, one per layer. A step moves each layer's time forward,
 * fires clip events and starts at most one transition per layer; the poses are written after that.
 * The layers are built when the controller is set, but their properties are resolved on the first
 * step, which must come before any sampling. Layers and tracks hold raw pointers into the
 * controller's data, so a controller set during a step is parked until the loops over the layers
 * have ended.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/AnimationRegistry.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

using ParameterType = AnimatorController::ParameterType;

// Clears `flag` when the scope ends, also when a behaviour throws.
class Flag {
 public:
  explicit Flag(bool& flag) : flag_(flag) { flag_ = true; }
  ~Flag() { flag_ = false; }
  // A copy would clear the flag at its own end, while the first scope still runs.
  Flag(const Flag&) = delete;
  Flag& operator=(const Flag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { setController(std::move(controller)); }

void Animator::Awake() { AnimationRegistry::of(gameObject().world()).add(*this); }

void Animator::OnTeardown() { AnimationRegistry::of(gameObject().world()).remove(*this); }

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  // Replacing the layers now would destroy the behaviour that may be making this call and the
  // vector being looped over. A second call in the same step replaces the parked controller.
  if (stepping_) {
    pendingController_ = std::move(controller);
    // A null controller is a valid request, so the pointer alone cannot tell whether one is
    // parked.
    hasPendingController_ = true;
    return;
  }
  controller_ = std::move(controller);
  reset();
}

// Rebuilds the run state from the controller. Without one, parameters and layers stay empty and
// layerCount() is 0. OnStateEnter of the default state is not called here but in the layer's first
// step.
void Animator::reset() {
  parameters_.clear();
  layers_.clear();
  bindings_.clear();
  bound_ = false;
  if (!controller_) return;
  // Same order as the controller's list, so a condition's parameter index works on both.
  for (const auto& parameter : controller_->parameters()) parameters_.push_back(parameter.defaultValue ? 1 : 0);
  const auto& assets = controller_->layers();
  layers_.resize(assets.size());
  for (std::size_t l = 0; l < assets.size(); ++l) {
    Layer& layer = layers_[l];
    layer.index = static_cast<int>(l);
    // Stays valid because controller_ shares ownership of the asset until the next reset.
    layer.asset = &assets[l];
    layer.behaviours.resize(layer.asset->states.size());
    for (std::size_t s = 0; s < layer.asset->states.size(); ++s) {
      for (const auto& factory : layer.asset->states[s].behaviours) {
        // Each animator gets its own behaviour objects; a factory that returns null adds none.
        if (auto behaviour = factory()) layer.behaviours[s].push_back(std::move(behaviour));
      }
    }
    layer.current.state = layer.asset->defaultState;
  }
}

void Animator::bind() {
  bound_ = true;
  const std::string owner = "Animator '" + controller_->name() + "'";
  for (Layer& layer : layers_) bind(layer, owner);
}

// Gives each distinct binding of the layer one slot, shared by its states. If state 0 animates
// bindings 4 and 7 and state 1 animates 7 and 9, the layer's bindings become 4, 7, 9 and state 1's
// tracks use slots 1 and 2.
void Animator::bind(Layer& layer, const std::string& owner) {
  const auto& states = layer.asset->states;
  layer.tracks.assign(states.size(), {});
  for (std::size_t s = 0; s < states.size(); ++s) {
    if (!states[s].clip) continue;
    for (const auto& curve : states[s].clip->curves()) {
      const int binding = bindings_.bind(gameObject(), curve, owner);
      if (binding < 0) continue;
      const auto found = std::find(layer.bindings.begin(), layer.bindings.end(), binding);
      // Taken before the push_back, which may invalidate `found`. For a new binding the distance
      // is the current size, which is the index it is about to get.
      const auto slot = static_cast<int>(found - layer.bindings.begin());
      if (found == layer.bindings.end()) layer.bindings.push_back(binding);
      layer.tracks[s].push_back({slot, &curve});
    }
  }
  // bind() handles every layer before the step writes a pose, so layers that share a property read
  // the same rest value.
  layer.rest.clear();
  for (int binding : layer.bindings) layer.rest.push_back(bindings_.read(binding));
  layer.pose.resize(layer.rest.size());
  layer.nextPose.resize(layer.rest.size());
}

void Animator::step(float dt) {
  // An exception that leaves a step skips the swap at its end; a controller parked in that step is
  // taken up here.
  if (hasPendingController_ && !stepping_) {
    hasPendingController_ = false;
    setController(std::move(pendingController_));
  }
  if (!controller_) return;
  if (!bound_) bind();
  {
    // The block ends before the swap below, so setController finds stepping_ false and does not
    // park the controller again.
    Flag stepping(stepping_);
    for (Layer& layer : layers_) stepLayer(layer, dt);
    for (Layer& layer : layers_) applyPose(layer);
  }
  // The new controller is bound and its default states are entered on the next step, not in this
  // one.
  if (hasPendingController_) {
    hasPendingController_ = false;
    setController(std::move(pendingController_));
  }
}

void Animator::stepLayer(Layer& layer, float dt) {
  if (!layer.defaultEntered) {
    // Set before the call, so that a behaviour that throws on entry is not entered again on the
    // next step.
    layer.defaultEntered = true;
    enterState(layer, layer.current.state);
  }
  // The state being left keeps playing and firing its events during a crossfade.
  advance(layer, layer.current, dt);
  if (layer.transition) {
    advance(layer, layer.next, dt);
    layer.transitionElapsed += dt;
    // With a duration of 0.25 and steps of 0.1, the elapsed time goes 0.1, 0.2, 0.3 and the
    // crossfade ends on the third step after the one that started it.
    if (layer.transitionElapsed >= layer.transition->duration) finishTransition(layer);
  }
  // Tested again rather than as an else: a crossfade that has just ended may be followed by a new
  // transition in the same step. One still running cannot be interrupted.
  if (!layer.transition) {
    if (const auto* transition = findTransition(layer)) startTransition(layer, *transition);
  }
}

bool Animator::isSettled() const {
  // The next step has to swap the controller, even if the current one stands still.
  if (hasPendingController_) return false;
  if (!controller_) return true;
  return bound_ && std::all_of(layers_.begin(), layers_.end(), [this](const Layer& layer) { return layerSettled(layer); });
}

bool Animator::layerSettled(const Layer& layer) const {
  if (!layer.defaultEntered || layer.transition) return false;
  const AnimationClip* clip = clipOf(layer, layer.current.state);
  if (clip && !clip->isStillFrom(layer.current.time)) return false;
  // The exit time is left out: while the conditions hold, the layer's time must run on to reach
  // it. A transition without conditions therefore keeps its state from settling.
  const auto holds = [&](int index) { return conditionsHold(layer.asset->transitions[static_cast<std::size_t>(index)]); };
  const auto& any = layer.asset->anyStateTransitions;
  // As in findTransition, an any-state transition never re-enters the state that plays.
  const auto leaves = [&](int index) {
    return layer.asset->transitions[static_cast<std::size_t>(index)].destination != layer.current.state && holds(index);
  };
  if (std::any_of(any.begin(), any.end(), leaves)) return false;
  if (layer.current.state < 0) return true;
  const auto& own = layer.asset->states[static_cast<std::size_t>(layer.current.state)].transitions;
  return std::none_of(own.begin(), own.end(), holds);
}

const AnimationClip* Animator::clipOf(const Layer& layer, int state) {
  if (state < 0) return nullptr;
  return layer.asset->states[static_cast<std::size_t>(state)].clip.get();
}

// Playing time is not wrapped, so a looping clip counts its loops: 5 s into a 2 s clip gives 2.5.
float Animator::normalizedTime(const Layer& layer, const Playing& playing) {
  const AnimationClip* clip = clipOf(layer, playing.state);
  const float length = clip ? clip->length() : 0;
  // A state without duration has reached its end as soon as it plays.
  return length > 0 ? playing.time / length : 1.0f;
}

void Animator::advance(const Layer& layer, Playing& playing, float dt) {
  const float from = playing.time;
  playing.time += dt;
  // The first advance of a state includes its starting time, so an event at 0 fires; later
  // advances leave out their start, which the previous one already covered.
  const bool inclusive = playing.fresh;
  // Time and flag are updated before the events fire, so an operation that asks for the state info
  // sees the new time.
  playing.fresh = false;
  if (const AnimationClip* clip = clipOf(layer, playing.state)) {
    clip->fireEvents(from, playing.time, inclusive, gameObject());
  }
}

// Any-state transitions come before the state's own, and within each list the first that can fire
// wins.
const AnimatorController::Transition* Animator::findTransition(const Layer& layer) const {
  const auto& transitions = layer.asset->transitions;
  for (int index : layer.asset->anyStateTransitions) {
    const auto& transition = transitions[static_cast<std::size_t>(index)];
    // Without the destination test, a condition that stays true would restart the same state again
    // and again. A state's own transition may lead back to itself.
    if (transition.destination != layer.current.state && canFire(layer, transition)) return &transition;
  }
  for (int index : layer.asset->states[static_cast<std::size_t>(layer.current.state)].transitions) {
    const auto& transition = transitions[static_cast<std::size_t>(index)];
    if (canFire(layer, transition)) return &transition;
  }
  return nullptr;
}

bool Animator::reachedExitTime(const Layer& layer, float exitTime) {
  const AnimationClip* clip = clipOf(layer, layer.current.state);
  // Exit times count in clip lengths: 0.5 on a 2 s clip is 1 s. Without a clip the length is 0, so
  // the exit time does not delay the transition.
  const double length = clip ? clip->length() : 0;
  // Compared in seconds with the clock's tolerance, so that a sum of fixed float steps meets
  // the end of a clip (sixty steps of 1/60 s add up to a little less than 1 s).
  return layer.current.time + Time::kTolerance >= exitTime * length;
}

bool Animator::canFire(const Layer& layer, const AnimatorController::Transition& transition) const {
  if (transition.hasExitTime && !reachedExitTime(layer, transition.exitTime)) return false;
  return conditionsHold(transition);
}

bool Animator::conditionsHold(const AnimatorController::Transition& transition) const {
  // An empty condition list holds.
  return std::all_of(transition.conditions.begin(), transition.conditions.end(), [&](const auto& condition) {
    const bool value = parameters_[static_cast<std::size_t>(condition.parameter)] != 0;
    return condition.mode == AnimatorController::ConditionMode::If ? value : !value;
  });
}

void Animator::startTransition(Layer& layer, const AnimatorController::Transition& transition) {
  // Triggers are spent before OnStateEnter runs, so a behaviour may set one again there.
  // Parameters are shared between layers: a trigger spent here is no longer set for layers stepped
  // later.
  for (const auto& condition : transition.conditions) {
    const auto parameter = static_cast<std::size_t>(condition.parameter);
    if (controller_->parameters()[parameter].type == ParameterType::Trigger) parameters_[parameter] = 0;
  }
  layer.transition = &transition;
  layer.transitionElapsed = 0;
  layer.next = {transition.destination, 0, true};
  // The transition is already recorded, so a behaviour that asks during OnStateEnter finds the
  // layer in transition with this state as the next one.
  enterState(layer, transition.destination);
  // Even without a crossfade, the new state is entered before the old one is exited.
  if (transition.duration <= 0) finishTransition(layer);
}

void Animator::finishTransition(Layer& layer) {
  const Playing left = layer.current;
  // Takes over the time reached during the crossfade, so the clip plays on instead of starting
  // again.
  layer.current = layer.next;
  layer.next = {};
  layer.transition = nullptr;
  layer.transitionElapsed = 0;
  // Called last, so behaviours of the left state already see the new state as current and no
  // transition.
  exitState(layer, left);
}

void Animator::enterState(const Layer& layer, int state) {
  const AnimatorStateInfo entered = info(layer, {state, 0, true});
  for (const auto& behaviour : layer.behaviours[static_cast<std::size_t>(state)]) {
    behaviour->OnStateEnter(*this, entered, layer.index);
  }
}

void Animator::exitState(const Layer& layer, const Playing& playing) {
  const AnimatorStateInfo left = info(layer, playing);
  for (const auto& behaviour : layer.behaviours[static_cast<std::size_t>(playing.state)]) {
    behaviour->OnStateExit(*this, left, layer.index);
  }
}

void Animator::samplePose(const Layer& layer, const Playing& playing, std::vector<float>& pose) {
  // Starting from the rest values gives slots that this state does not animate a defined value.
  // `pose` must already have the size of `rest`, as bind() makes it.
  std::copy(layer.rest.begin(), layer.rest.end(), pose.begin());
  const AnimationClip* clip = clipOf(layer, playing.state);
  if (!clip) return;
  const float time = clip->clipTime(playing.time);
  for (const Track& track : layer.tracks[static_cast<std::size_t>(playing.state)]) {
    pose[static_cast<std::size_t>(track.slot)] = track.curve->sample(time);
  }
}

void Animator::applyPose(Layer& layer) {
  if (layer.rest.empty()) return;
  samplePose(layer, layer.current, layer.pose);
  if (layer.transition) {
    samplePose(layer, layer.next, layer.nextPose);
    const float duration = layer.transition->duration;
    // At 0.1 s of a 0.4 s crossfade the weight is 0.25, so a value going from 2 to 6 is written as
    // 3. In the step that starts a crossfade the weight is 0.
    const float weight = duration > 0 ? std::min(1.0f, layer.transitionElapsed / duration) : 1.0f;
    for (std::size_t i = 0; i < layer.pose.size(); ++i) layer.pose[i] += (layer.nextPose[i] - layer.pose[i]) * weight;
  }
  for (std::size_t i = 0; i < layer.pose.size(); ++i) bindings_.write(layer.bindings[i], layer.pose[i]);
}

AnimatorStateInfo Animator::info(const Layer& layer, const Playing& playing) {
  if (playing.state < 0) return {};
  const auto& state = layer.asset->states[static_cast<std::size_t>(playing.state)];
  const AnimationClip* clip = state.clip.get();
  return {playing.state, state.name, normalizedTime(layer, playing), clip ? clip->length() : 0, clip && clip->loop()};
}

// The pointer leads into layers_ and is valid until the next reset.
const Animator::Layer* Animator::layerAt(int layerIndex, const char* operation) const {
  if (layerIndex >= 0 && layerIndex < layerCount()) return &layers_[static_cast<std::size_t>(layerIndex)];
  // Without a controller there is no state to report, which is not a fault of the caller.
  if (controller_ || layerIndex != 0) {
    Debug::LogWarning(std::string("Animator on '") + gameObject().name() + "': " + operation +
                      ": invalid layer index " + std::to_string(layerIndex));
  }
  return nullptr;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  const int index = controller_ ? controller_->layerIndex(layerName) : -1;
  if (index < 0) {
    Debug::LogWarning(std::string("Animator on '") + gameObject().name() + "': GetLayerIndex: layer '" +
                      std::string(layerName) + "' does not exist");
  }
  return index;
}

std::string_view Animator::GetLayerName(int layerIndex) const {
  if (layerIndex < 0 || layerIndex >= layerCount()) return {};
  return layers_[static_cast<std::size_t>(layerIndex)].asset->name;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  const Layer* layer = layerAt(layerIndex, "GetCurrentAnimatorStateInfo");
  return layer ? info(*layer, layer->current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
  const Layer* layer = layerAt(layerIndex, "GetNextAnimatorStateInfo");
  return layer && layer->transition ? info(*layer, layer->next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layerIndex) const {
  const Layer* layer = layerAt(layerIndex, "IsInTransition");
  return layer && layer->transition;
}

// Looks in the controller now in use, not in a parked one. Values set while one is parked are lost
// at the swap, when reset() restores the defaults.
int Animator::findParameter(std::string_view name, const char* operation) const {
  const int index = controller_ ? controller_->parameterIndex(name) : -1;
  if (index < 0) {
    Debug::LogWarning(std::string("Animator on '") + gameObject().name() + "': " + operation + ": parameter '" +
                      std::string(name) + "' does not exist");
  }
  return index;
}

namespace {

// `index` must be valid; callers check the result of findParameter first.
bool typeMatches(const AnimatorController& controller, int index, ParameterType wanted, const Animator& animator,
                 const char* operation) {
  const auto& parameter = controller.parameters()[static_cast<std::size_t>(index)];
  if (parameter.type == wanted) return true;
  Debug::LogWarning(std::string("Animator on '") + animator.gameObject().name() + "': " + operation + ": parameter '" +
                    parameter.name + "' is a " + (parameter.type == ParameterType::Bool ? "bool" : "trigger"));
  return false;
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
  const int index = findParameter(name, "SetBool");
  if (index >= 0 && typeMatches(*controller_, index, ParameterType::Bool, *this, "SetBool")) {
    parameters_[static_cast<std::size_t>(index)] = value ? 1 : 0;
  }
}

void Animator::SetTrigger(std::string_view name) {
  const int index = findParameter(name, "SetTrigger");
  if (index >= 0 && typeMatches(*controller_, index, ParameterType::Trigger, *this, "SetTrigger")) {
    // Stays set until a transition with a condition on it starts, or until a reset. Setting it
    // twice before then counts once.
    parameters_[static_cast<std::size_t>(index)] = 1;
  }
}

bool Animator::GetBool(std::string_view name) const {
  const int index = findParameter(name, "GetBool");
  return index >= 0 && parameters_[static_cast<std::size_t>(index)] != 0;
}

// Unlike GetBool, an index out of range gives false without a warning.
bool Animator::parameterValue(int index) const {
  return index >= 0 && index < static_cast<int>(parameters_.size()) && parameters_[static_cast<std::size_t>(index)] != 0;
}

}  // namespace engine
