#pragma once

#include <memory>

#include "platform/NotificationPresenter.h"

namespace platform {

// Shows reminders through the desktop's notification service (libnotify over the session
// bus). libnotify is loaded when the first reminder is shown, so the game runs without it; a
// machine without it, without a session bus, or whose notification service does not answer
// within a few seconds gets a log line with the reminder instead, and the caller never waits
// longer than that.
class DesktopNotificationPresenter final : public NotificationPresenter {
 public:
  DesktopNotificationPresenter();
  ~DesktopNotificationPresenter() override;
  DesktopNotificationPresenter(const DesktopNotificationPresenter&) = delete;
  DesktopNotificationPresenter& operator=(const DesktopNotificationPresenter&) = delete;

  bool show(const Reminder& reminder) override;

  // Whether a session bus can be reached: its address is in the environment, or the user's
  // runtime folder holds its socket.
  static bool sessionBusAvailable();

 private:
  struct Library;
  std::shared_ptr<Library> library_;
};

}  // namespace platform
