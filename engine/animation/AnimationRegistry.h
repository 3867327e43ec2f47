#pragma once

#include <vector>

namespace engine {

class Animation;
class Animator;
class VideoPlayer;
class World;

// The world's animators, clip players and video players, in the order they woke, so that the
// animation step reaches them without walking the object tree. Components register in Awake
// and leave when their object is destroyed. Lives in World::runState.
class AnimationRegistry {
 public:
  static AnimationRegistry& of(World& world);

  void add(Animator& animator) { animators_.push_back(&animator); }
  void add(Animation& animation) { animations_.push_back(&animation); }
  void add(VideoPlayer& player) { videoPlayers_.push_back(&player); }
  void remove(const Animator& animator) { forget(animators_, &animator); }
  void remove(const Animation& animation) { forget(animations_, &animation); }
  void remove(const VideoPlayer& player) { forget(videoPlayers_, &player); }

  // Steps every active and enabled one of each kind, in that order. Components woken during
  // the step wait for the next one. A step that throws is logged and the others go on.
  void stepAnimators(float dt);
  void stepAnimations(float dt);
  void stepVideoPlayers(float dt);
  // 0 while an active and enabled animator is not settled, or a clip or video player plays;
  // else Time::kNever.
  double secondsUntilDue() const;

 private:
  // Leaves a null in place, so that a removal during a step does not move the others.
  template <class T>
  static void forget(std::vector<T*>& list, const T* item) {
    for (auto& slot : list) {
      if (slot == item) slot = nullptr;
    }
  }
  template <class T>
  static void stepAll(std::vector<T*>& list, float dt);

  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
  std::vector<VideoPlayer*> videoPlayers_;
};

}  // namespace engine
