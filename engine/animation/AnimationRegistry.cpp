/*
 * Steps the registered components one list at a time and tells whether another step is due.
 * Removals leave nulls in the lists; the next step of that list drops them before it starts to
 * index, and the due check skips them. An exception ends the step of one component and is logged
 * with its type and object name.
 */
#include "engine/animation/AnimationRegistry.h"

#include <algorithm>
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/log/Debug.h"
#include "engine/core/HandlerTable.h"
#include "engine/media/VideoPlayer.h"
#include "engine/time/Time.h"
#include "engine/core/World.h"

namespace engine {

AnimationRegistry& AnimationRegistry::of(World& world) { return world.runState<AnimationRegistry>(); }

template <class T>
void AnimationRegistry::stepAll(std::vector<T*>& list, float dt) {
  std::erase(list, nullptr);
  // Index loop over the entries present now: a step may wake new components, which append.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Read from the list again on each turn: an earlier step may have nulled this slot, or
    // appended an entry and so moved the vector's storage.
    T* item = list[i];
    if (!item || !item->isActiveAndEnabled()) continue;
    try {
      item->step(dt);
    } catch (const std::exception& error) {
      Debug::LogError(detail::demangledName(typeid(T)) + " on '" + item->gameObject().name() +
                      "' failed in its step: " + error.what());
    } catch (...) {
      Debug::LogError(detail::demangledName(typeid(T)) + " on '" + item->gameObject().name() +
                      "' failed in its step");
    }
  }
}

namespace {

template <class T, class Busy>
bool anyBusy(const std::vector<T*>& list, Busy busy) {
  // A component removed since the last step is still a null here, so the pointer is tested before
  // use.
  return std::any_of(list.begin(), list.end(), [&](const T* item) { return item && item->isActiveAndEnabled() && busy(*item); });
}

}  // namespace

double AnimationRegistry::secondsUntilDue() const {
  const bool busy = anyBusy(animators_, [](const Animator& a) { return !a.isSettled(); }) ||
                    anyBusy(animations_, [](const Animation& a) { return a.isPlaying(); }) ||
                    anyBusy(videoPlayers_, [](const VideoPlayer& v) { return v.isPlaying(); });
  return busy ? 0 : Time::kNever;
}

void AnimationRegistry::stepAnimators(float dt) { stepAll(animators_, dt); }
void AnimationRegistry::stepAnimations(float dt) { stepAll(animations_, dt); }
void AnimationRegistry::stepVideoPlayers(float dt) { stepAll(videoPlayers_, dt); }

}  // namespace engine
