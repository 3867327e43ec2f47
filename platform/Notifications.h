#pragma once

#include <cstdint>
#include <vector>

#include "platform/Reminder.h"

namespace platform {

// The local-notification service: pending reminders, one per identifier, shown when due.
// The game reaches the bound service through current(); with none bound (tests, tools),
// current() keeps reminders in memory for the process and shows them as log lines.
class Notifications {
 public:
  virtual ~Notifications() = default;

  // Keeps the reminder pending, in place of any earlier one with the same id.
  virtual void schedule(const Reminder& reminder) = 0;
  // Removes the pending reminder with the id, if there is one.
  virtual void cancel(std::int32_t id) = 0;
  // The pending reminders, earliest first.
  virtual std::vector<Reminder> pending() = 0;
  // Shows every pending reminder due at `now` (overdue ones included) and removes it; returns
  // how many were shown.
  virtual int showDue(std::int64_t now) = 0;

  // Binds a service the caller keeps alive; null unbinds.
  static void Use(Notifications* service);
  static Notifications& current();

  // Binds a service for its lifetime and then restores the previous binding.
  class Scope {
   public:
    explicit Scope(Notifications& service);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Notifications* previous_;
  };
};

}  // namespace platform
