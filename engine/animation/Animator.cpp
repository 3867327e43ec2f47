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
  if (stepping_) {
    pendingController_ = std::move(controller);
    hasPendingController_ = true;
    return;
  }
  controller_ = std::move(controller);
  reset();
}

void Animator::reset() {
  parameters_.clear();
  behaviours_.clear();
  tracks_.clear();
  bindings_.clear();
  bound_ = false;
  transition_ = nullptr;
  transitionElapsed_ = 0;
  defaultEntered_ = false;
  current_ = {};
  next_ = {};
  if (!controller_) return;
  for (const auto& parameter : controller_->parameters()) parameters_.push_back(parameter.defaultValue ? 1 : 0);
  behaviours_.resize(controller_->states().size());
  for (std::size_t s = 0; s < controller_->states().size(); ++s) {
    for (const auto& factory : controller_->states()[s].behaviours) {
      if (auto behaviour = factory()) behaviours_[s].push_back(std::move(behaviour));
    }
  }
  current_.state = controller_->defaultState();
}

void Animator::bind() {
  bound_ = true;
  const std::string owner = "Animator '" + controller_->name() + "'";
  const auto& states = controller_->states();
  tracks_.assign(states.size(), {});
  for (std::size_t s = 0; s < states.size(); ++s) {
    if (!states[s].clip) continue;
    for (const auto& curve : states[s].clip->curves()) {
      const int binding = bindings_.bind(gameObject(), curve, owner);
      if (binding >= 0) tracks_[s].push_back({binding, &curve});
    }
  }
  rest_.resize(static_cast<std::size_t>(bindings_.size()));
  for (int i = 0; i < bindings_.size(); ++i) rest_[static_cast<std::size_t>(i)] = bindings_.read(i);
  pose_.resize(rest_.size());
  nextPose_.resize(rest_.size());
}

void Animator::step(float dt) {
  if (hasPendingController_ && !stepping_) {
    hasPendingController_ = false;
    setController(std::move(pendingController_));
  }
  if (!controller_) return;
  if (!bound_) bind();
  {
    Flag stepping(stepping_);
    if (!defaultEntered_) {
      defaultEntered_ = true;
      enterState(current_.state);
    }
    advance(current_, dt);
    if (transition_) {
      advance(next_, dt);
      transitionElapsed_ += dt;
      if (transitionElapsed_ >= transition_->duration) finishTransition();
    }
    if (!transition_) {
      if (const auto* transition = findTransition()) startTransition(*transition);
    }
    applyPose();
  }
  if (hasPendingController_) {
    hasPendingController_ = false;
    setController(std::move(pendingController_));
  }
}

bool Animator::isSettled() const {
  if (hasPendingController_) return false;
  if (!controller_) return true;
  if (!bound_ || !defaultEntered_ || transition_) return false;
  if (const AnimationClip* clip = clipOf(current_.state); clip && !clip->isStillFrom(current_.time)) return false;
  const auto& transitions = controller_->transitions();
  const auto holds = [&](int index) { return conditionsHold(transitions[static_cast<std::size_t>(index)]); };
  const auto& own = controller_->states()[static_cast<std::size_t>(current_.state)].transitions;
  const auto& any = controller_->anyStateTransitions();
  return std::none_of(own.begin(), own.end(), holds) && std::none_of(any.begin(), any.end(), holds);
}

const AnimationClip* Animator::clipOf(int state) const {
  if (!controller_ || state < 0) return nullptr;
  return controller_->states()[static_cast<std::size_t>(state)].clip.get();
}

float Animator::normalizedTime(const Playing& playing) const {
  const AnimationClip* clip = clipOf(playing.state);
  const float length = clip ? clip->length() : 0;
  // A state without duration has reached its end as soon as it plays.
  return length > 0 ? playing.time / length : 1.0f;
}

void Animator::advance(Playing& playing, float dt) {
  const float from = playing.time;
  playing.time += dt;
  const bool inclusive = playing.fresh;
  playing.fresh = false;
  if (const AnimationClip* clip = clipOf(playing.state)) clip->fireEvents(from, playing.time, inclusive, gameObject());
}

const AnimatorController::Transition* Animator::findTransition() const {
  const auto& transitions = controller_->transitions();
  for (int index : controller_->anyStateTransitions()) {
    const auto& transition = transitions[static_cast<std::size_t>(index)];
    if (transition.destination != current_.state && canFire(transition)) return &transition;
  }
  for (int index : controller_->states()[static_cast<std::size_t>(current_.state)].transitions) {
    const auto& transition = transitions[static_cast<std::size_t>(index)];
    if (canFire(transition)) return &transition;
  }
  return nullptr;
}

bool Animator::reachedExitTime(const Playing& playing, float exitTime) const {
  const AnimationClip* clip = clipOf(playing.state);
  const double length = clip ? clip->length() : 0;
  // Compared in seconds with the clock's tolerance, so that a sum of fixed float steps meets
  // the end of a clip (sixty steps of 1/60 s add up to a little less than 1 s).
  return playing.time + Time::kTolerance >= exitTime * length;
}

bool Animator::canFire(const AnimatorController::Transition& transition) const {
  if (transition.hasExitTime && !reachedExitTime(current_, transition.exitTime)) return false;
  return conditionsHold(transition);
}

bool Animator::conditionsHold(const AnimatorController::Transition& transition) const {
  return std::all_of(transition.conditions.begin(), transition.conditions.end(), [&](const auto& condition) {
    const bool value = parameters_[static_cast<std::size_t>(condition.parameter)] != 0;
    return condition.mode == AnimatorController::ConditionMode::If ? value : !value;
  });
}

void Animator::startTransition(const AnimatorController::Transition& transition) {
  for (const auto& condition : transition.conditions) {
    const auto parameter = static_cast<std::size_t>(condition.parameter);
    if (controller_->parameters()[parameter].type == ParameterType::Trigger) parameters_[parameter] = 0;
  }
  transition_ = &transition;
  transitionElapsed_ = 0;
  next_ = {transition.destination, 0, true};
  enterState(transition.destination);
  if (transition.duration <= 0) finishTransition();
}

void Animator::finishTransition() {
  const Playing left = current_;
  current_ = next_;
  next_ = {};
  transition_ = nullptr;
  transitionElapsed_ = 0;
  exitState(left);
}

void Animator::enterState(int state) {
  const AnimatorStateInfo entered = info({state, 0, true});
  for (const auto& behaviour : behaviours_[static_cast<std::size_t>(state)]) behaviour->OnStateEnter(*this, entered, 0);
}

void Animator::exitState(const Playing& playing) {
  const AnimatorStateInfo left = info(playing);
  for (const auto& behaviour : behaviours_[static_cast<std::size_t>(playing.state)]) {
    behaviour->OnStateExit(*this, left, 0);
  }
}

void Animator::samplePose(const Playing& playing, std::vector<float>& pose) const {
  std::copy(rest_.begin(), rest_.end(), pose.begin());
  const AnimationClip* clip = clipOf(playing.state);
  if (!clip) return;
  const float time = clip->clipTime(playing.time);
  for (const Track& track : tracks_[static_cast<std::size_t>(playing.state)]) {
    pose[static_cast<std::size_t>(track.binding)] = track.curve->sample(time);
  }
}

void Animator::applyPose() {
  if (rest_.empty()) return;
  samplePose(current_, pose_);
  if (transition_) {
    samplePose(next_, nextPose_);
    const float weight =
        transition_->duration > 0 ? std::min(1.0f, transitionElapsed_ / transition_->duration) : 1.0f;
    for (std::size_t i = 0; i < pose_.size(); ++i) pose_[i] += (nextPose_[i] - pose_[i]) * weight;
  }
  for (std::size_t i = 0; i < pose_.size(); ++i) bindings_.write(static_cast<int>(i), pose_[i]);
}

AnimatorStateInfo Animator::info(const Playing& playing) const {
  if (!controller_ || playing.state < 0) return {};
  const auto& state = controller_->states()[static_cast<std::size_t>(playing.state)];
  const AnimationClip* clip = state.clip.get();
  return {playing.state, state.name, normalizedTime(playing), clip ? clip->length() : 0, clip && clip->loop()};
}

bool Animator::layerValid(int layerIndex, const char* operation) const {
  if (layerIndex == 0) return true;
  Debug::LogWarning(std::string("Animator on '") + gameObject().name() + "': " + operation + ": invalid layer index " +
                    std::to_string(layerIndex));
  return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  return layerValid(layerIndex, "GetCurrentAnimatorStateInfo") ? info(current_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
  if (!layerValid(layerIndex, "GetNextAnimatorStateInfo") || !transition_) return {};
  return info(next_);
}

bool Animator::IsInTransition(int layerIndex) const {
  return layerValid(layerIndex, "IsInTransition") && transition_ != nullptr;
}

int Animator::findParameter(std::string_view name, const char* operation) const {
  const int index = controller_ ? controller_->parameterIndex(name) : -1;
  if (index < 0) {
    Debug::LogWarning(std::string("Animator on '") + gameObject().name() + "': " + operation + ": parameter '" +
                      std::string(name) + "' does not exist");
  }
  return index;
}

namespace {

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
    parameters_[static_cast<std::size_t>(index)] = 1;
  }
}

bool Animator::GetBool(std::string_view name) const {
  const int index = findParameter(name, "GetBool");
  return index >= 0 && parameters_[static_cast<std::size_t>(index)] != 0;
}

bool Animator::parameterValue(int index) const {
  return index >= 0 && index < static_cast<int>(parameters_.size()) && parameters_[static_cast<std::size_t>(index)] != 0;
}

}  // namespace engine
