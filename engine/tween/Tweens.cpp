/*
 * Plays the standalone tweens of a world. Play hands a tween to add, which claims it and notes the
 * current frame; step goes through the list and drops whatever is no longer active. Killed tweens
 * stay listed until that pass, so size counts only the active ones.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/core/World.h"

namespace engine {

Tweens& Tweens::of(World& world) {
  Tweens& tweens = world.runState<Tweens>();
  tweens.world_ = &world;
  return tweens;
}

void Tweens::add(const std::shared_ptr<Tween>& tween) {
  if (!tween || !tween->claim()) {
    Debug::LogError("Tweens: a tween plays only once, on its own or in one sequence");
    return;
  }
  playing_.push_back({tween, Time::of(*world_).frameCount()});
}

std::shared_ptr<TransformTween> Tweens::DOMove(Transform& transform, Vector3 to, float duration) {
  return Play(transform.gameObject().world(), TransformTween::Move(transform, to, duration));
}

std::shared_ptr<TransformTween> Tweens::DOLocalMove(Transform& transform, Vector3 to, float duration) {
  return Play(transform.gameObject().world(), TransformTween::LocalMove(transform, to, duration));
}

std::shared_ptr<TransformTween> Tweens::DOScale(Transform& transform, Vector3 to, float duration) {
  return Play(transform.gameObject().world(), TransformTween::Scale(transform, to, duration));
}

std::shared_ptr<FloatTween> Tweens::DOFloat(World& world, float from, float to, float duration,
                                            FloatTween::Setter setter) {
  return Play(world, FloatTween::To(from, to, duration, std::move(setter)));
}

// Play claims the sequence at once, so it cannot be inserted into another one.
std::shared_ptr<Sequence> Tweens::DOSequence(World& world) { return Play(world, Sequence::Create()); }

int Tweens::Kill(World& world, const void* target, bool complete) {
  int killed = 0;
  // Completing may play new tweens: walk a copy.
  auto playing = of(world).playing_;
  for (auto& p : playing) {
    // Checked for each tween in turn, because completing one may have ended a later one. A null
    // target matches tweens that have no target set.
    if (p.tween->isActive() && p.tween->target() == target) {
      p.tween->kill(complete);
      ++killed;
    }
  }
  return killed;
}

int Tweens::Kill(Transform& transform, bool complete) {
  return Kill(transform.gameObject().world(), &transform, complete);
}

std::size_t Tweens::size() const {
  return static_cast<std::size_t>(
      std::count_if(playing_.begin(), playing_.end(), [](const Playing& p) { return p.tween->isActive(); }));
}

double Tweens::secondsUntilDue() const { return size() > 0 ? 0 : Time::kNever; }

void Tweens::step(World& world, float dt) {
  Tweens& self = of(world);
  self.run(Time::of(world).frameCount(), dt);
}

void Tweens::run(std::int64_t frame, float dt) {
  // Tweens played during the pass are appended behind `count` and wait for the next frame.
  const std::size_t count = playing_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A tween played in frame 10 is skipped in frame 10 and first steps in frame 11.
    if (playing_[i].frame >= frame) continue;
    // A callback may play a tween and make playing_ reallocate, so the loop goes by index and
    // holds its own pointer.
    auto tween = playing_[i].tween;
    try {
      tween->step(dt);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Tween failed: ") + e.what());
      // Ended without completing, so that it does not fail again every frame. An exception from a
      // sequence's child ends the whole sequence.
      tween->kill();
    } catch (...) {
      Debug::LogError("Tween failed");
      tween->kill();
    }
  }
  // Erasing waits until the loop is over so that its indices stay valid.
  std::erase_if(playing_, [](const Playing& p) { return !p.tween->isActive(); });
}

}  // namespace engine
