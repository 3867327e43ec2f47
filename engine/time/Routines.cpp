/*
 * Drives coroutines frame by frame, keeping one record for each. Start runs a routine at once
 * through resume, which publishes the record in a thread-local; the awaited object then writes its
 * wait into that record through the detail functions. Each step tests the stored waits and resumes
 * the routines whose wait is over. Stopping only marks a record, and compact frees the marked and
 * finished ones at the end of a step.
 */
#include "engine/time/Routines.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/ComponentRef.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {

// Ties a started routine to what it waits for; wait selects which of frame, due and condition is
// meaningful.
struct RoutineRecord {
  enum class Wait { None, NextFrame, Seconds, Until };

  Routines::Id id;
  Routine routine;
  const Time* time;
  // Tells a routine that never had an owner from one whose owner is gone, as the reference is null
  // in both cases.
  bool owned = false;
  ComponentRef<const Component> owner;  // null once the owner's object is gone
  std::string ownerName;
  // With nested routines this is the inner one, while routine stays the outermost, whose end
  // decides over().
  std::coroutine_handle<> resumePoint;  // the innermost suspended routine
  Wait wait = Wait::None;
  std::int64_t frame = 0;
  double due = 0;
  std::function<bool()> condition;
  bool stopped = false;

  bool over() const { return stopped || routine.done(); }
};

namespace {

// Set only while resume is running a routine, so a wait made elsewhere throws in running().
thread_local RoutineRecord* g_running = nullptr;

RoutineRecord& running() {
  if (!g_running) throw std::logic_error("A routine waited outside Routines");
  return *g_running;
}

}  // namespace

void waitNextFrame(std::coroutine_handle<> handle) {
  RoutineRecord& r = running();
  r.wait = RoutineRecord::Wait::NextFrame;
  r.frame = r.time->frameCount();
  r.resumePoint = handle;
}

void waitSeconds(std::coroutine_handle<> handle, float seconds) {
  RoutineRecord& r = running();
  r.wait = RoutineRecord::Wait::Seconds;
  // A negative delay counts as 0, which still suspends the routine until a step finds it due.
  r.due = r.time->time() + std::max(0.0f, seconds);
  r.resumePoint = handle;
}

void waitUntil(std::coroutine_handle<> handle, std::function<bool()> condition) {
  RoutineRecord& r = running();
  r.wait = RoutineRecord::Wait::Until;
  r.condition = std::move(condition);
  r.resumePoint = handle;
}

}  // namespace detail

namespace {

using detail::RoutineRecord;

std::string describe(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

std::string where(const RoutineRecord& r) {
  return r.owned ? "Routine on '" + r.ownerName + "'" : "Routine";
}

// Runs the routine until it waits again or ends.
void resume(RoutineRecord& r) {
  // A routine may start another while it runs, so the outer record is put back afterwards for its
  // own next wait.
  RoutineRecord* previous = detail::g_running;
  detail::g_running = &r;
  r.wait = RoutineRecord::Wait::None;
  r.condition = nullptr;
  // The handle is cleared before the call because the routine stores its next resume point during
  // it.
  std::exchange(r.resumePoint, {}).resume();
  detail::g_running = previous;
  if (r.routine.done()) {
    if (auto failure = r.routine.failure()) Debug::LogError(where(r) + " failed: " + describe(failure));
  } else if (r.wait == RoutineRecord::Wait::None) {
    // Suspended without recording a wait means no step could tell when to resume it, so it is
    // ended here.
    Debug::LogError(where(r) + " waited on something that is not a routine wait; stopped");
    r.stopped = true;
  }
}

bool waitIsOver(RoutineRecord& r) {
  switch (r.wait) {
    case RoutineRecord::Wait::NextFrame:
      // A wait begun in frame 7 passes from frame 8 on, even if frame 7's step comes after it.
      return r.time->frameCount() > r.frame;
    case RoutineRecord::Wait::Seconds:
      return r.time->reached(r.due);
    case RoutineRecord::Wait::Until:
      try {
        return r.condition();
      } catch (...) {
        Debug::LogError(where(r) + " failed: " + describe(std::current_exception()));
        // A throwing condition stops the routine without resuming it, so its own code never sees
        // the exception.
        r.stopped = true;
        return false;
      }
    case RoutineRecord::Wait::None:
      break;
  }
  return false;
}

bool ownerGone(const RoutineRecord& r) {
  if (!r.owned) return false;
  const Component* owner = r.owner.get();
  return !owner || !owner->gameObject().activeInHierarchy();
}

}  // namespace

Routines::Routines() = default;
Routines::~Routines() = default;

Routines& Routines::of(World& world) { return world.runState<Routines>(); }

Routines::Id Routines::Start(Component& owner, Routine routine) {
  return of(owner.gameObject().world()).start(owner.gameObject().world(), &owner, std::move(routine));
}

Routines::Id Routines::Start(World& world, Routine routine) {
  return of(world).start(world, nullptr, std::move(routine));
}

Routines::Id Routines::start(World& world, const Component* owner, Routine routine) {
  // A continuation means another routine has already awaited this one and will be resumed when it
  // ends.
  if (!routine.valid() || routine.done() || routine.handle().promise().continuation) {
    Debug::LogError("A routine that is empty or already ran cannot be started");
    return 0;
  }
  if (owner && !owner->gameObject().activeInHierarchy()) {
    Debug::LogWarning("Routine couldn't be started because the game object '" + owner->gameObject().name() +
                      "' is inactive");
    return 0;
  }
  auto record = std::make_unique<RoutineRecord>();
  record->id = nextId_++;
  record->resumePoint = routine.handle();
  record->routine = std::move(routine);
  record->time = &Time::of(world);
  if (owner) {
    record->owned = true;
    record->owner = owner;
    record->ownerName = owner->gameObject().name();
  }
  // The record lives on the heap, so this reference survives records_ growing when the routine
  // starts others.
  RoutineRecord& r = *record;
  records_.push_back(std::move(record));
  resume(r);
  // The id is returned even if the routine has already ended in resume; isRunning is then false.
  return r.id;
}

void Routines::Stop(World& world, Id id) {
  for (auto& r : of(world).records_) {
    // Only marked, not erased: the routine may be the one running now, and step may be indexing
    // records_.
    if (r->id == id) r->stopped = true;
  }
}

void Routines::StopAll(const Component& owner) {
  for (auto& r : of(owner.gameObject().world()).records_) {
    if (r->owner.get() == &owner) r->stopped = true;
  }
}

bool Routines::isRunning(Id id) const {
  return std::any_of(records_.begin(), records_.end(), [&](const auto& r) { return r->id == id && !r->over(); });
}

std::size_t Routines::size() const {
  return static_cast<std::size_t>(
      std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->over(); }));
}

double Routines::secondsUntilDue(double now) const {
  double first = Time::kNever;
  for (const auto& r : records_) {
    if (r->over()) continue;
    // Waits other than Seconds count as due now. With now 10 and timed waits due at 12.5 and 11
    // the result is 1; one NextFrame wait makes it 0.
    first = std::min(first, r->wait == RoutineRecord::Wait::Seconds ? r->due : now);
  }
  return std::max(0.0, first - now);
}

void Routines::step(World& world) {
  Routines& self = of(world);
  // Routines started during the pass have already run up to their first wait.
  const std::size_t count = self.records_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineRecord& r = *self.records_[i];
    if (r.over()) continue;
    if (ownerGone(r)) {
      r.stopped = true;
      continue;
    }
    if (waitIsOver(r)) resume(r);
  }
  // Runs after the loop so that the indices hold during the pass. Erasing a record destroys its
  // coroutine frame and the locals in it.
  self.compact();
}

void Routines::compact() {
  std::erase_if(records_, [](const auto& r) { return r->over(); });
}

}  // namespace engine
