/*
 * Parses the options, opens the reminders of the chosen data folder and either lists the pending
 * ones or shows those that are due. A wrong command line ends with the usage text and 2 before the
 * folder is resolved.
 */
#include "app/notifications/NotificationsCommand.h"

#include <iostream>
#include <optional>

#include "platform/DataFolder.h"
#include "platform/DesktopNotificationPresenter.h"
#include "platform/LocalClock.h"
#include "platform/LocalNotifications.h"

namespace ripen::app {

namespace {

constexpr const char* kUsage = "usage: ripen notifications [--data-dir DIR] [--show-due]\n";

struct Options {
  std::optional<std::filesystem::path> dataDir;
  bool showDue = false;
};

// "--data-dir" takes the next word as its value; as the last word, or before an empty one, it
// falls through to the error branch like an unknown word. If it is repeated, the last folder wins.
std::optional<Options> parse(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--show-due") {
      options.showDue = true;
    } else if (args[i] == "--data-dir" && i + 1 < args.size() && !args[i + 1].empty()) {
      options.dataDir = args[++i];
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int runNotifications(const std::vector<std::string>& args) { return runNotifications(args, std::cout, std::cerr); }

int runNotifications(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto options = parse(args);
  if (!options) {
    err << kUsage;
    return 2;
  }
  const auto folder = platform::DataFolder::resolve(options->dataDir);
  // Declared before `notifications`, so it is destroyed after it.
  platform::DesktopNotificationPresenter desktop;
  const auto notifications = platform::LocalNotifications::open(folder, desktop);
  // Returns before the listing, so nothing goes to `out` in this mode.
  if (options->showDue) {
    notifications->showDue(platform::LocalClock::now());
    return 0;
  }
  const auto pending = notifications->pending();
  if (pending.empty()) out << "no pending reminders\n";
  for (const platform::Reminder& reminder : pending) {
    out << reminder.id << "  " << platform::LocalClock::format(reminder.due) << "  " << reminder.title << ": "
        << reminder.text << '\n';
  }
  return 0;
}

}  // namespace ripen::app
