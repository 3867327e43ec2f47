#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/time/Routine.h"

namespace engine {

class Component;
class World;

namespace detail {
struct RoutineRecord;
}  // namespace detail

// The running routines of one world; the frame loop steps them once per frame, after the
// Updates. A routine with an owner stops once the owner's object has gone (destruction comes at
// the end of the frame) or is inactive at a routine step; one without an owner runs until it ends. A routine that fails is logged as an
// error and dropped.
class Routines {
 public:
  using Id = std::uint64_t;  // 0 is never a routine

  static Routines& of(World& world);

  // Runs the routine now up to its first wait and returns its id (0 when it could not start:
  // an empty routine, or an owner on an inactive object, both logged).
  static Id Start(Component& owner, Routine routine);
  static Id Start(World& world, Routine routine);
  // Stops a routine without running any more of it; stopping from inside a routine is fine.
  static void Stop(World& world, Id id);
  static void StopAll(const Component& owner);

  bool isRunning(Id id) const;
  std::size_t size() const;
  // Clock seconds from `now` until a routine may resume: 0 when one waits for the next frame,
  // a condition or a result (checked every frame), the time to the first WaitForSeconds when
  // only those wait, Time::kNever without routines.
  double secondsUntilDue(double now) const;

  // Resumes every routine whose wait is over, once each.
  static void step(World& world);

  Routines();
  ~Routines();
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

 private:
  Id start(World& world, const Component* owner, Routine routine);
  void compact();

  std::vector<std::unique_ptr<detail::RoutineRecord>> records_;
  Id nextId_ = 1;
};

}  // namespace engine
