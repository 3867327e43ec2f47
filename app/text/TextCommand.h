#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace ripen::app {

// "ripen text [--data-dir DIR] [--events] [--sandbox] [--seed S] [--no-color] [--verbose]": the
// game in the terminal. `args` are the words after "text". Returns the exit code: 0, 1 when the
// progress could not be stored or another game plays on the data folder, 2 for a wrong command
// line.
int runText(const std::vector<std::string>& args);

// The same on given streams; colours only when `colorTerminal` is set and --no-color is not.
// With `echoInput` every input line is repeated after the prompt, so that a transcript of
// input that was not typed reads like a session. Once `stopRequested` says so, the input counts
// as ended.
int runText(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
            bool colorTerminal, bool echoInput, std::function<bool()> stopRequested = {});

}  // namespace ripen::app
