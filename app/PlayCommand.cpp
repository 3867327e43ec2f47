#include "app/PlayCommand.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/session/ServiceBindings.h"
#include "app/DataFolderStores.h"
#include "app/text/TextCommand.h"
#include "content/IntroScene.h"
#include "platform/DesktopNotificationPresenter.h"
#include "platform/LocalClock.h"
#include "platform/LocalNotifications.h"
#include "platform/SystemdReminderScheduler.h"

#if RIPEN_WITH_SDL
#include "app/sdl/WindowRunner.h"
#endif

namespace ripen::app {

namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The window takes no option but --data-dir DIR.
bool forTheWindow(const std::vector<std::string>& args) {
  return args.empty() || (args.size() == 2 && args[0] == "--data-dir" && !args[1].empty());
}

#if RIPEN_WITH_SDL
// The user's systemd, told to start this program on the data folder, both as absolute paths
// (the timer runs elsewhere); none when the program cannot be found.
std::unique_ptr<platform::ReminderScheduler> desktopScheduler(const platform::DataFolder& folder) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return nullptr;
  const std::filesystem::path data = std::filesystem::absolute(folder.path(), error);
  if (error) return nullptr;
  return std::make_unique<platform::SystemdReminderScheduler>(program, data);
}

int playInWindow(const std::vector<std::string>& args) {
  const platform::DataFolder folder =
      platform::DataFolder::open(args.empty() ? std::nullopt : std::optional<std::filesystem::path>(args[1]));
  const auto stores = DataFolderStores::open(folder);
  if (!stores) return 1;
  // Reminders show on the desktop: those overdue now, the others at their time while the
  // window is open, or through the desktop's scheduler once it is closed.
  platform::DesktopNotificationPresenter desktop;
  const auto scheduler = desktopScheduler(folder);
  const auto notifications = platform::LocalNotifications::open(folder.path(), desktop, scheduler.get());
  platform::Notifications::Scope reminders(*notifications);
  notifications->showDue(platform::LocalClock::now());
  notifications->watch();
  ServiceBindings services(folder.path());
  return runInWindow(content::IntroScene::kName, std::cerr);
}
#endif

}  // namespace

bool displayAvailable() { return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"); }

int runPlay(const std::vector<std::string>& args) {
  if (!forTheWindow(args)) return runText(args);
#if RIPEN_WITH_SDL
  if (displayAvailable()) return playInWindow(args);
  std::cerr << "ripen: no display to open the window on; playing in the terminal\n";
#else
  std::cerr << "ripen: this build has no window; playing in the terminal\n";
#endif
  return runText(args);
}

}  // namespace ripen::app
