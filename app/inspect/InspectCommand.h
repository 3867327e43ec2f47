#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ripen::app {

// "ripen inspect [--data-dir DIR]": decrypts the stored records of the data folder and prints
// them as text. `args` are the words after "inspect". Returns 0, 1 when the store file cannot
// be opened, 2 for a wrong command line. The data folder is neither created nor changed.
int runInspect(const std::vector<std::string>& args);

int runInspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ripen::app
