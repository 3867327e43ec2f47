#pragma once

#include <string>
#include <vector>

namespace ripen::app {

// `ripen simulate --games N --seed S [--bot random|greedy|all]`: bots play N whole games each
// on the rule model and the command prints their statistics. `args` are the words after
// "simulate". The games run on a model that stores nothing and reaches no listener, with the
// tutorial already finished, so the player's data is never touched. Returns the exit code: 0, or 2
// (with a message and the usage on stderr) for wrong arguments.
int runSimulate(const std::vector<std::string>& args);

}  // namespace ripen::app
