#pragma once

#include <cstdint>
#include <limits>

namespace engine {

class World;

// The clock of one run: advanced once at the start of every frame by the frame loop with the
// frame's step, so a run with a fixed step is deterministic. Timed calls, routines and tweens
// read it; one Time lives in each World (World::runState).
class Time {
 public:
  // Due times closer than this to the clock count as reached, so that a sum of fixed float
  // steps meets the delays written as decimal literals (ten steps of 0.1 reach 1.0).
  static constexpr double kTolerance = 1e-5;
  // "Nothing is due": what the modules' secondsUntilDue report when they wait for nothing.
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  static Time& of(World& world);
  // The clock of World::current(); throws std::logic_error when no world is current.
  static Time& current();

  // Starts a new frame of `dt` seconds. A negative or non-finite step logs a warning and
  // counts as 0.
  void advance(float dt);

  double time() const { return time_; }        // seconds since the first frame began
  float deltaTime() const { return deltaTime_; }  // the step of the frame in progress
  std::int64_t frameCount() const { return frameCount_; }  // 0 before the first frame
  bool reached(double due) const { return time_ + kTolerance >= due; }

 private:
  double time_ = 0;
  float deltaTime_ = 0;
  std::int64_t frameCount_ = 0;
};

}  // namespace engine
