#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ripen::app {

// "ripen analytics [--data-dir DIR] [--json]": summarises the analytics events recorded in the
// data folder (AnalyticsSummary); --json prints one JSON document with the summary and every
// event. `args` are the words after "analytics". Returns 0, 1 when the store cannot be read or
// the path cannot hold one, 2 for a wrong command line. The store is only read: the data folder
// is neither created nor changed.
int runAnalytics(const std::vector<std::string>& args);

int runAnalytics(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ripen::app
