#pragma once

#include <cstdint>

#include "platform/Reminder.h"

namespace platform {

// The desktop's own scheduler, which shows a reminder when it is due although the game is no
// longer running.
class ReminderScheduler {
 public:
  virtual ~ReminderScheduler() = default;
  // True when the scheduler took the reminder; it replaces one handed earlier with the same id.
  virtual bool hand(const Reminder& reminder) = 0;
  // Takes back the reminder with the id, if the scheduler holds one.
  virtual void withdraw(std::int32_t id) = 0;
};

}  // namespace platform
