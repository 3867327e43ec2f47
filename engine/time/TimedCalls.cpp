/*
 * Keeps delayed calls in one list per world, each with an absolute due time and a rising order
 * number. Invoke appends to the list; step collects what is due, sorts it and runs each call after
 * looking it up again, since actions may change the list. Cancelling only sets a flag that the
 * other methods skip, and entries are erased at the end of a run that had something due.
 */
#include "engine/time/TimedCalls.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// A zero, negative or non-finite delay gives the current time, so the call waits only for the next
// run.
double dueTime(World& world, float delay) {
  const double now = Time::of(world).time();
  return std::isfinite(delay) && delay > 0 ? now + delay : now;
}

// A null name stands for all names, which lets cancel and has serve both public overloads.
bool matches(std::string_view candidate, const std::string_view* name) { return !name || candidate == *name; }

}  // namespace

TimedCalls& TimedCalls::of(World& world) { return world.runState<TimedCalls>(); }

bool TimedCalls::invokeNamed(Component& owner, NamedOperations& target, const std::string& name, float delay) {
  const HandlerTable& table = target.handlers();
  try {
    // Looked up now so that a bad name is reported to the caller at scheduling time, not when the
    // call falls due.
    if (!table.find(name, table.className())) {
      Debug::LogError("Trying to Invoke method: " + table.className() + "." + name + " couldn't be called.");
      return false;
    }
  } catch (const CallError& e) {
    Debug::LogError(std::string("Trying to Invoke method: ") + e.what());
    return false;
  }
  // Capturing target by reference relies on it being the same object as owner, as the public
  // template passes it: run drops the call once the owner is gone.
  Invoke(owner, name, [&target, name] { target.invoke(name, {}); }, delay);
  return true;
}

void TimedCalls::Invoke(Component& owner, std::string name, std::function<void()> action, float delay) {
  World& world = owner.gameObject().world();
  of(world).schedule(owner, std::move(name), std::move(action), dueTime(world, delay));
}

void TimedCalls::schedule(Component& owner, std::string name, std::function<void()> action, double due) {
  calls_.push_back({nextOrder_++, due, std::move(name), std::move(action), &owner});
}

void TimedCalls::CancelInvoke(const Component& owner) { of(owner.gameObject().world()).cancel(owner, nullptr); }

void TimedCalls::CancelInvoke(const Component& owner, std::string_view name) {
  of(owner.gameObject().world()).cancel(owner, &name);
}

bool TimedCalls::IsInvoking(const Component& owner) { return of(owner.gameObject().world()).has(owner, nullptr); }

bool TimedCalls::IsInvoking(const Component& owner, std::string_view name) {
  return of(owner.gameObject().world()).has(owner, &name);
}

void TimedCalls::cancel(const Component& owner, const std::string_view* name) {
  for (auto& call : calls_) {
    if (call.owner.get() == &owner && matches(call.name, name)) call.cancelled = true;
  }
}

bool TimedCalls::has(const Component& owner, const std::string_view* name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return !call.cancelled && call.owner.get() == &owner && matches(call.name, name);
  });
}

std::size_t TimedCalls::size() const {
  return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [](const Call& call) {
    return !call.cancelled && call.owner;
  }));
}

double TimedCalls::secondsUntilDue(double now) const {
  double first = Time::kNever;
  for (const Call& call : calls_) {
    if (!call.cancelled && call.owner) first = std::min(first, call.due);
  }
  // Without calls, infinity minus now stays infinity, so kNever is returned unchanged.
  return std::max(0.0, first - now);
}

void TimedCalls::step(World& world) { of(world).run(Time::of(world).time()); }

void TimedCalls::run(double now) {
  std::vector<std::pair<double, std::uint64_t>> due;
  for (const auto& call : calls_) {
    // Order numbers are collected rather than pointers or indices, because an action that
    // schedules a call can reallocate calls_.
    if (!call.cancelled && call.due <= now + Time::kTolerance) due.emplace_back(call.due, call.order);
  }
  if (due.empty()) return;
  // Pairs sort by due time, then order: (1.0, 5), (0.5, 7), (1.0, 2) run as 7, 2, 5.
  std::sort(due.begin(), due.end());
  // The calls may schedule or cancel others: each one is looked up again before it runs.
  for (const auto& [when, id] : due) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [id = id](const Call& c) { return c.order == id; });
    if (it == calls_.end() || it->cancelled) continue;
    // Flagged before running, so inside its own action the call no longer counts for IsInvoking
    // and is erased below even if it fails.
    it->cancelled = true;
    if (!it->owner) continue;
    // Moved out first, since the action may grow calls_ and invalidate the iterator.
    auto action = std::move(it->action);
    const std::string name = it->name;
    try {
      action();
    } catch (const std::exception& e) {
      Debug::LogError("Timed call " + name + " failed: " + e.what());
    } catch (...) {
      Debug::LogError("Timed call " + name + " failed");
    }
  }
  std::erase_if(calls_, [](const Call& call) { return call.cancelled || !call.owner; });
}

}  // namespace engine
