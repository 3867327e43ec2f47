#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/FloatTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTween.h"

namespace engine {

class World;

// The tweens that play on their own in one world. The frame loop steps them once per frame
// after the routines and drops the finished ones. A tween first steps in the frame after the
// one in which it was played, so its completion never comes in the frame that started it.
class Tweens {
 public:
  static Tweens& of(World& world);

  // Plays a tween on its own (logged and ignored when it already plays or sits in a sequence).
  template <class T>
  static std::shared_ptr<T> Play(World& world, std::shared_ptr<T> tween) {
    of(world).add(tween);
    return tween;
  }

  // The usual tweens, playing at once in the transform's world.
  static std::shared_ptr<TransformTween> DOMove(Transform& transform, Vector3 to, float duration);
  static std::shared_ptr<TransformTween> DOLocalMove(Transform& transform, Vector3 to, float duration);
  static std::shared_ptr<TransformTween> DOScale(Transform& transform, Vector3 to, float duration);
  static std::shared_ptr<FloatTween> DOFloat(World& world, float from, float to, float duration,
                                             FloatTween::Setter setter);
  // An empty sequence that plays from the next frame; fill it in the same frame.
  static std::shared_ptr<Sequence> DOSequence(World& world);

  // Kills the playing tweens whose target is `target` (without completing them unless asked)
  // and returns how many. Tweens inside sequences are reached through their sequence's target.
  static int Kill(World& world, const void* target, bool complete = false);
  static int Kill(Transform& transform, bool complete = false);

  static void step(World& world, float dt);

  // Tweens that still play.
  std::size_t size() const;
  // 0 while any tween plays (each one needs every frame), else Time::kNever.
  double secondsUntilDue() const;

 private:
  struct Playing {
    std::shared_ptr<Tween> tween;
    std::int64_t frame;  // the frame in which it was played
  };

  void add(const std::shared_ptr<Tween>& tween);
  void run(std::int64_t frame, float dt);

  World* world_ = nullptr;
  std::vector<Playing> playing_;
};

}  // namespace engine
