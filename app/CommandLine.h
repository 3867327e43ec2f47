#pragma once

namespace ripen::app {

// Parses the command line and runs the chosen front end; returns the process exit code.
int runCommandLine(int argc, char** argv);

}  // namespace ripen::app
