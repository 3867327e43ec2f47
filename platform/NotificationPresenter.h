#pragma once

#include "platform/Reminder.h"

namespace platform {

// Puts a reminder in front of the player: the desktop's notification service in the window,
// a log line elsewhere.
class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;
  // True when the reminder was shown (or handed to the desktop to show).
  virtual bool show(const Reminder& reminder) = 0;
};

}  // namespace platform
