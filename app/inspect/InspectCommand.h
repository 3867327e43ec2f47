#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ripen::app {

// "ripen inspect [--data-dir DIR]": decrypts the stored records of the data folder, reads the
// coin balance and the values kept aside, and prints them as text. `args` are the words after
// "inspect". Returns 0, 1 when the store file cannot be read or is damaged, or its coins are
// (what can be read is still printed), or the path cannot hold one, 2 for a wrong command line. The store is opened for reading only:
// the data folder is neither created nor changed, and read-only folders and files are fine.
int runInspect(const std::vector<std::string>& args);

int runInspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ripen::app
