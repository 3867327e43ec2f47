#include "platform/BrowserNotificationPresenter.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

EM_JS(void, showOnPage, (int id, const char* titleText, const char* bodyText), {
  const title = UTF8ToString(titleText);
  const body = UTF8ToString(bodyText);
  const shown = "reminder " + id + ": " + title + ": " + body;
  const notShown = (why) => console.warn("ripen: Notifications: " + why + "; " + shown);
  if (typeof Notification === "undefined" || Notification.permission !== "granted") {
    return notShown("the browser does not let this page show notifications");
  }
  if (!("serviceWorker" in navigator)) return notShown("the page has no service worker to show it");
  console.log("Notification " + id + ": " + title + ": " + body);
  navigator.serviceWorker.ready
    .then((registration) => registration.showNotification(title, { body, tag: "ripen-reminder-" + id, icon: "icons/ripen-256.png" }))
    .catch((error) => notShown("the browser did not show it (" + (error.message || error) + ")"));
});

// On the page's thread, with copies of the strings that it frees.
void showThenFree(int id, char* title, char* text) {
  showOnPage(id, title, text);
  std::free(title);
  std::free(text);
}

}  // namespace

bool BrowserNotificationPresenter::show(const Reminder& reminder) {
  char* title = strdup(reminder.title.c_str());
  char* text = strdup(reminder.text.c_str());
  if (emscripten_is_main_runtime_thread()) {
    showThenFree(reminder.id, title, text);
  } else {
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VIII, &showThenFree, reminder.id, title, text);
  }
  return true;
}

}  // namespace platform
