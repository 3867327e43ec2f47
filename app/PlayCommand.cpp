#include "app/PlayCommand.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/session/ServiceBindings.h"
#include "app/DataFolderStores.h"
#include "app/WindowLog.h"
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

struct WindowOptions {
  std::optional<std::filesystem::path> dataDir;
  bool verbose = false;
};

// The window takes no option but --data-dir DIR and --verbose, each at most once; anything
// else is for the terminal game.
std::optional<WindowOptions> windowOptions(const std::vector<std::string>& args) {
  WindowOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--verbose" && !options.verbose) {
      options.verbose = true;
    } else if (args[i] == "--data-dir" && !options.dataDir && i + 1 < args.size() && !args[i + 1].empty()) {
      options.dataDir = args[++i];
    } else {
      return std::nullopt;
    }
  }
  return options;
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

int playInWindow(const WindowOptions& options) {
  const platform::DataFolder folder = platform::DataFolder::open(options.dataDir);
  std::string error;
  auto lock = platform::DataFolderLock::acquire(folder, error);
  if (!lock) {
    std::cerr << "ripen: " << error << '\n';
    return 1;
  }
  const WindowLog log(WindowLog::defaultFile(), options.verbose);
  const DataFolderStores stores(folder, std::move(lock));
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
  const std::optional<WindowOptions> options = windowOptions(args);
  if (!options) return runText(args);
#if RIPEN_WITH_SDL
  if (displayAvailable()) return playInWindow(*options);
  std::cerr << "ripen: no display to open the window on; playing in the terminal\n";
#else
  std::cerr << "ripen: this build has no window; playing in the terminal\n";
#endif
  return runText(args);
}

}  // namespace ripen::app
