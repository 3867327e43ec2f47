#include "platform/NotificationPermission.h"

#include <emscripten.h>

#include <utility>

namespace platform {

namespace {

std::function<void(bool)>& waiting() {
  static std::function<void(bool)> answered;
  return answered;
}

EM_JS(int, browserGranted, (), { return typeof Notification !== "undefined" && Notification.permission === "granted"; });

// The browser's question; its answer comes back through ripen_notification_permission.
EM_JS(void, askBrowser, (), {
  if (typeof Notification === "undefined") {
    Module._ripen_notification_permission(0);
    return;
  }
  Notification.requestPermission().then(
    (answer) => Module._ripen_notification_permission(answer === "granted" ? 1 : 0),
    () => Module._ripen_notification_permission(0));
});

}  // namespace

bool NotificationPermission::granted() { return browserGranted() != 0; }

void NotificationPermission::request(std::function<void(bool granted)> answered) {
  if (granted()) {
    answered(true);
    return;
  }
  waiting() = std::move(answered);
  askBrowser();
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void ripen_notification_permission(int granted) {
  const auto answered = std::exchange(platform::waiting(), nullptr);
  if (answered) answered(granted != 0);
}
