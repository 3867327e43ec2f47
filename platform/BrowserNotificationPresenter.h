#pragma once

#include "platform/NotificationPresenter.h"

namespace platform {

// Shows reminders as the browser's notifications, through the page's service worker
// (registration.showNotification), so that a click on one opens or focuses the game's page.
// Called from any thread: the notification is shown from the page's own thread. Where the
// player has not allowed notifications, or the page has no service worker, the reminder is a
// warning in the log instead. Only in the web build (BrowserNotificationPresenter.web.cpp).
class BrowserNotificationPresenter final : public NotificationPresenter {
 public:
  bool show(const Reminder& reminder) override;
};

}  // namespace platform
