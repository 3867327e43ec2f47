/*
 * Shows reminders as desktop notifications through libnotify, which is loaded at run time so that
 * the game also starts where it is missing. show() checks for a session bus, loads the library on
 * first need and hands the blocking call to a detached thread, waiting a limited time for the
 * answer. Each failure on the way logs the reminder's text and returns false. The threads share
 * one Library, whose mutex lets one notification through at a time.
 */
#include "platform/DesktopNotificationPresenter.h"

#include <dlfcn.h>
#include <libnotify/notify.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "engine/log/Debug.h"

namespace platform {

namespace {

constexpr const char* kLibrary = "libnotify.so.4";
constexpr const char* kApplicationName = "Ripen";
constexpr auto kAnswerTime = std::chrono::seconds(3);

void logInstead(const Reminder& reminder, const std::string& why) {
  engine::Debug::LogWarning("Notifications: " + why + "; reminder " + std::to_string(reminder.id) + ": " +
                            reminder.title + ": " + reminder.text);
}

template <typename Function>
Function* symbol(void* handle, const char* name) {
  // Null when the name is not found; load() checks every pointer before the library is used.
  return reinterpret_cast<Function*>(dlsym(handle, name));
}

}  // namespace

// The functions of libnotify (and of the GLib libraries it brings) that showing takes. Kept
// loaded for the life of the process: a show that did not answer in time may still be running.
struct DesktopNotificationPresenter::Library {
  // The types come from the headers through decltype, which does not evaluate its operand and so
  // needs no linking against libnotify.
  decltype(&notify_init) init = nullptr;
  decltype(&notify_notification_new) create = nullptr;
  decltype(&notify_notification_set_urgency) setUrgency = nullptr;
  decltype(&notify_notification_show) showNow = nullptr;
  decltype(&g_object_unref) release = nullptr;
  decltype(&g_error_free) freeError = nullptr;
  // Guards initialised and the calls into libnotify, since a show that outlived its wait can
  // overlap the next one.
  std::mutex showing;
  bool initialised = false;

  static std::shared_ptr<Library> load(std::string& error) {
    // RTLD_NOW resolves the library's functions here, so a broken installation fails at loading
    // and not in the middle of a show.
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // Reading dlerror() also clears it, so it is called once and its result kept; it may be
      // null.
      const char* why = dlerror();
      error = std::string("cannot load ") + kLibrary + " (" + (why ? why : "not found") + ")";
      return nullptr;
    }
    auto library = std::make_shared<Library>();
    library->init = symbol<gboolean(const char*)>(handle, "notify_init");
    library->create = symbol<NotifyNotification*(const char*, const char*, const char*)>(handle, "notify_notification_new");
    library->setUrgency = symbol<void(NotifyNotification*, NotifyUrgency)>(handle, "notify_notification_set_urgency");
    library->showNow = symbol<gboolean(NotifyNotification*, GError**)>(handle, "notify_notification_show");
    // dlsym also searches the libraries that the handle depends on, which is how GLib's functions
    // are found through libnotify.
    library->release = symbol<void(gpointer)>(handle, "g_object_unref");
    library->freeError = symbol<void(GError*)>(handle, "g_error_free");
    if (!library->init || !library->create || !library->setUrgency || !library->showNow || !library->release ||
        !library->freeError) {
      error = std::string(kLibrary) + " lacks a function the game needs";
      return nullptr;
    }
    return library;
  }

  // Empty when shown, else why not.
  std::string show(const Reminder& reminder) {
    std::lock_guard lock(showing);
    // A failed start leaves initialised false, so the next reminder tries again.
    if (!initialised && !init(kApplicationName)) return "the notification service could not be reached";
    initialised = true;
    NotifyNotification* notification = create(reminder.title.c_str(), reminder.text.c_str(), nullptr);
    if (!notification) return "the notification could not be made";
    setUrgency(notification, NOTIFY_URGENCY_NORMAL);
    GError* error = nullptr;
    const bool shown = showNow(notification, &error);
    std::string why;
    // The library may refuse without filling in error, hence the fallback text. The message is
    // copied into why before error is freed.
    if (!shown) why = error && error->message ? error->message : "the notification service refused it";
    if (error) freeError(error);
    // The notification object belongs to this function; releasing it frees our reference and does
    // not close what is on the screen.
    release(notification);
    return why;
  }
};

DesktopNotificationPresenter::DesktopNotificationPresenter() = default;

DesktopNotificationPresenter::~DesktopNotificationPresenter() = default;

bool DesktopNotificationPresenter::sessionBusAvailable() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // The address is taken as given; whether a bus answers there shows only when libnotify connects.
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  // Without an address, the bus is expected at its usual place, a socket named "bus" in the
  // runtime folder. A plain file of that name does not count.
  struct stat info {};
  return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool DesktopNotificationPresenter::show(const Reminder& reminder) {
  if (!sessionBusAvailable()) {
    logInstead(reminder, "no session bus to reach the desktop's notification service");
    return false;
  }
  // A failed load leaves library_ null, so each later reminder tries to load it again.
  if (!library_) {
    std::string error;
    library_ = Library::load(error);
    if (!library_) {
      logInstead(reminder, error);
      return false;
    }
  }
  // libnotify waits for the service's answer; a thread of its own does, so the game waits at
  // most kAnswerTime. The library and the reminder stay alive for as long as the thread runs.
  auto task = std::make_shared<std::packaged_task<std::string()>>(
      [library = library_, reminder] { return library->show(reminder); });
  // The future is taken before the thread starts. Unlike one from std::async, it does not block
  // when destroyed, so returning after a timeout does not wait for the thread.
  std::future<std::string> answer = task->get_future();
  std::thread([task] { (*task)(); }).detach();
  // After a timeout the thread goes on, so the notification may still appear although false was
  // returned.
  if (answer.wait_for(kAnswerTime) != std::future_status::ready) {
    logInstead(reminder, "the desktop's notification service did not answer");
    return false;
  }
  const std::string why = answer.get();
  if (!why.empty()) {
    logInstead(reminder, why);
    return false;
  }
  return true;
}

}  // namespace platform
