#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ripen::app {

// "ripen notifications [--data-dir DIR] [--show-due]": lists the pending reminders of the
// data folder, earliest first, one a line ("8352412  2026-12-24 18:00:00  Ripen: Time to
// ripen!", local time). With --show-due it shows those that are due through the desktop's
// notification service and removes them instead (the desktop's scheduler runs this). Returns 0,
// or 2 for a wrong command line.
int runNotifications(const std::vector<std::string>& args);

int runNotifications(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ripen::app
