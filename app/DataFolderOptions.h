#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ripen::app {

// The options of the commands that read a data folder: "--data-dir DIR" (or "--data-dir=DIR"),
// "--help" (or "-h") and, where the command offers it, "--json".
struct DataFolderOptions {
  std::optional<std::filesystem::path> dataDir;  // nullopt: the default folder
  bool json = false;
  bool help = false;

  // False, with the reason in `error`, for a wrong command line.
  static bool parse(const std::vector<std::string>& args, bool offersJson, DataFolderOptions& options,
                    std::string& error);
};

}  // namespace ripen::app
