#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/NamedOperations.h"

namespace engine {

class World;

// Calls scheduled some seconds ahead on behalf of a component, run by the frame loop right
// after the dispatcher queue. A call runs in the first frame whose clock (engine/time/Time.h) has
// reached its due time, whether or not its component is enabled or active; it is dropped when
// the component's object is destroyed. Calls due in the same frame run in due order, then in
// scheduling order; calls scheduled while the calls run wait at least for the next frame.
// A call that fails is logged as an error.
class TimedCalls {
 public:
  static TimedCalls& of(World& world);

  // Calls the operation `name` of `target`'s handler table after `delay` seconds. A name that
  // the class does not offer (or offers twice) logs an error, schedules nothing and returns false.
  template <class C>
    requires std::is_base_of_v<Component, C> && std::is_base_of_v<NamedOperations, C>
  static bool Invoke(C& target, const std::string& name, float delay) {
    return invokeNamed(target, target, name, delay);
  }
  // Runs `action` after `delay` seconds, filed under `name` for IsInvoking and CancelInvoke.
  static void Invoke(Component& owner, std::string name, std::function<void()> action, float delay);

  static void CancelInvoke(const Component& owner);
  static void CancelInvoke(const Component& owner, std::string_view name);
  static bool IsInvoking(const Component& owner);
  static bool IsInvoking(const Component& owner, std::string_view name);

  // Runs every call that is due.
  static void step(World& world);

  std::size_t size() const;
  // Clock seconds from `now` to the first call that will run (0 when one is due), or
  // Time::kNever without calls.
  double secondsUntilDue(double now) const;

 private:
  struct Call {
    std::uint64_t order;
    double due;
    std::string name;
    std::function<void()> action;
    ComponentRef<const Component> owner;  // null once the owner's object is gone
    bool cancelled = false;
  };

  static bool invokeNamed(Component& owner, NamedOperations& target, const std::string& name, float delay);
  void schedule(Component& owner, std::string name, std::function<void()> action, double due);
  void cancel(const Component& owner, const std::string_view* name);
  bool has(const Component& owner, const std::string_view* name) const;
  void run(double now);

  std::vector<Call> calls_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
