/*
 * Keeps a world's clock, moving time, step and frame count together in advance.
 */
#include "engine/time/Time.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/log/Debug.h"
#include "engine/core/World.h"

namespace engine {

Time& Time::of(World& world) { return world.runState<Time>(); }

Time& Time::current() {
  World* world = World::current();
  if (!world) throw std::logic_error("Time::current() needs a current World");
  return of(*world);
}

void Time::advance(float dt) {
  if (!std::isfinite(dt) || dt < 0) {
    Debug::LogWarning("Frame step " + std::to_string(dt) + " is not a duration; using 0");
    // The frame is still counted, so waits for the next frame end while timed ones stand still.
    dt = 0;
  }
  deltaTime_ = dt;
  time_ += dt;
  ++frameCount_;
}

}  // namespace engine
