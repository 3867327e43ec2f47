#pragma once

#include <string>
#include <vector>

namespace ripen::app {

// `ripen run --headless --script FILE [--scene NAME] [--data-dir DIR] [--step SECONDS]
// [--size WxH]`: args are the words after "run". Returns the exit code: 0 when every command
// worked, 1 when any failed, 2 for bad options or a bad script, 128 + N when signal N (SIGINT,
// SIGHUP, SIGTERM) stopped it the way "quit" does (docs/headless-script.md).
int runHeadless(const std::vector<std::string>& args);

}  // namespace ripen::app
