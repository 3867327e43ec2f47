#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ripen::app {

// "ripen stats [--data-dir DIR] [--json]": the player's figures over every finished game, from
// the lifetime statistics record of the data folder, as text or as one JSON document. `args`
// are the words after "stats". The store is opened for reading only, so it works beside a
// running game. Returns 0; 1 when the store cannot be read or the record is unreadable (the
// figures of no games are printed then, as the game would start afresh); 2 for a wrong
// command line.
int runStats(const std::vector<std::string>& args);

int runStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ripen::app
