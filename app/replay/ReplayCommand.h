#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ripen::app {

// "ripen replay [best|last|N] [--data-dir DIR] [--file F] [--write F] [--headless]": plays a
// kept game (or a replay file) back in the window, or prints it turn by turn without one, or
// writes it to a replay file (docs/replays.md). Exit code 0, 1 when the replay cannot be read
// or the rules refuse it, 2 for wrong arguments.
int runReplay(const std::vector<std::string>& args);
int runReplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ripen::app
