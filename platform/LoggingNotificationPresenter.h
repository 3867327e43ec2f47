#pragma once

#include "platform/NotificationPresenter.h"

namespace platform {

// Shows a reminder as the log line "Notification <id>: <title>: <text>".
class LoggingNotificationPresenter final : public NotificationPresenter {
 public:
  bool show(const Reminder& reminder) override;
};

}  // namespace platform
