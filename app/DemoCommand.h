#pragma once

#include <string>
#include <vector>

namespace ripen::app {

// `ripen demo`: the demo scene in the window. args are the words after "demo" (none are
// taken). Returns the exit code: 1 without a display or in a build without SDL, 2 for an
// unexpected argument.
int runDemo(const std::vector<std::string>& args);

}  // namespace ripen::app
