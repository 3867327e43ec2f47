#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Easing.h"

namespace engine {

class GameObject;

// Base of everything that changes over time by a tween: property tweens (TransformTween,
// FloatTween), sequences (Sequence) and plain intervals (Tween::Interval). A tween is driven
// by step(dt), which says whether it still runs; the frame loop (engine/tween/Tweens.h) or a
// sequence owns it and drops it when it has finished. Setters chain:
//
//   Tweens::DOLocalMove(holder, home, 0.3f)->setEase(Tween::Ease::Linear)->onComplete(done);
//
// The tween reaches its end value on the step at which its elapsed time reaches the duration
// (within Time::kTolerance), then calls onComplete. Killing stops it where it is, without
// completing, unless asked to complete.
class Tween {
 public:
  using Ease = Easing::Type;
  using Callback = std::function<void()>;

  // A tween that only lasts: spacing in sequences, or a timed callback with onComplete.
  static std::shared_ptr<Tween> Interval(float seconds);

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween* setEase(Ease ease);
  Tween* onUpdate(Callback callback);  // after every step that changed the value
  Tween* onComplete(Callback callback);
  // The key that Tweens::Kill(target) matches; transform tweens use their Transform.
  Tween* setTarget(const void* target);
  // Ties the tween to an object: once the object is destroyed the tween is killed without
  // completing. Transform tweens are tied to their own object.
  Tween* setLink(const GameObject& object);

  Ease ease() const { return ease_; }
  const void* target() const { return target_; }
  virtual double duration() const { return duration_; }
  double elapsed() const { return elapsed_; }
  bool isActive() const { return active_; }
  bool isComplete() const { return complete_; }
  bool hasStarted() const { return started_; }

  // Advances by dt seconds (negative counts as 0); false once completed or killed.
  bool step(float dt);
  // Stops the tween; with complete = true it first jumps to its end and calls onComplete.
  void kill(bool complete = false);

  // A tween belongs to one player: Tweens or a sequence. False when it already had one.
  bool claim();

 protected:
  explicit Tween(float duration);
  // Called on the first step, before the first seek: capture start values here.
  virtual void begin() {}
  // Shows the state at `elapsed` seconds; `atEnd` on the final step.
  virtual void seek(double elapsed, bool atEnd);
  // The eased share of the change at `elapsed`.
  float share(double elapsed, bool atEnd) const;

 private:
  bool linkAlive() const;
  void finish();

  double duration_;
  double elapsed_ = 0;
  Ease ease_ = Easing::kDefault;
  Callback onUpdate_;
  Callback onComplete_;
  const void* target_ = nullptr;
  std::weak_ptr<const GameObject> link_;
  bool linked_ = false;
  bool active_ = true;
  bool started_ = false;
  bool complete_ = false;
  bool claimed_ = false;
};

}  // namespace engine
