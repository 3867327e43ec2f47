#include "app/DataFolderOptions.h"

namespace ripen::app {

bool DataFolderOptions::parse(const std::vector<std::string>& args, bool offersJson, DataFolderOptions& options,
                              std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (offersJson && word == "--json") {
      options.json = true;
    } else if (word == "--data-dir" || word.rfind("--data-dir=", 0) == 0) {
      std::string dir = word == "--data-dir" ? (i + 1 < args.size() ? args[++i] : "") : word.substr(11);
      if (dir.empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
      options.dataDir = dir;
    } else {
      error = "unknown argument \"" + word + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace ripen::app
