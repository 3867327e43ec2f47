/*
 * Runs a tween's clock from its first step to its end. step checks the link, calls begin once,
 * advances elapsed_, then calls seek, onUpdate and, at the end, finish; kill(true) jumps to the
 * same end without onUpdate. Once active_ is false it stays false, and later steps and kills do
 * nothing.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// NaN, infinite and negative lengths become 0, which ends the tween on its first step.
double validDuration(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

}  // namespace

Tween::Tween(float duration) : duration_(validDuration(duration)) {}

std::shared_ptr<Tween> Tween::Interval(float seconds) {
  struct IntervalTween final : Tween {
    explicit IntervalTween(float s) : Tween(s) {}
  };
  return std::make_shared<IntervalTween>(seconds);
}

Tween* Tween::setEase(Ease ease) {
  ease_ = ease;
  return this;
}

Tween* Tween::onUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return this;
}

Tween* Tween::onComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return this;
}

Tween* Tween::setTarget(const void* target) {
  target_ = target;
  return this;
}

Tween* Tween::setLink(const GameObject& object) {
  link_ = object.weak_from_this();
  // Tells a tween that was never linked from one whose object is gone, since link_ is expired in
  // both.
  linked_ = true;
  return this;
}

bool Tween::claim() { return !std::exchange(claimed_, true); }

bool Tween::linkAlive() const { return !linked_ || !link_.expired(); }

bool Tween::step(float dt) {
  if (!active_) return false;
  if (!linkAlive()) {
    active_ = false;
    return false;
  }
  if (!started_) {
    started_ = true;
    begin();
  }
  if (std::isfinite(dt) && dt > 0) elapsed_ += dt;
  const bool atEnd = elapsed_ + Time::kTolerance >= duration();
  // Overshoot is cut off: 0.35 s into a 0.3 s tween seeks 0.3.
  seek(std::min(elapsed_, duration()), atEnd);
  if (onUpdate_) onUpdate_();
  if (!active_) return false;  // killed by its own update
  if (atEnd) finish();
  return active_;
}

void Tween::kill(bool complete) {
  if (!active_) return;
  if (complete && linkAlive()) {
    if (!started_) {
      started_ = true;
      begin();
    }
    elapsed_ = duration();
    seek(elapsed_, true);
    finish();
  }
  active_ = false;
}

void Tween::finish() {
  // The flags change before the callback, so a kill from inside it does nothing and cannot
  // complete the tween twice.
  active_ = false;
  complete_ = true;
  if (onComplete_) onComplete_();
}

void Tween::seek(double, bool) {}

float Tween::share(double elapsed, bool atEnd) const {
  if (atEnd || duration() <= 0) return 1.0f;
  return Easing::evaluate(ease_, static_cast<float>(elapsed / duration()));
}

}  // namespace engine
