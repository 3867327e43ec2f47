#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ripen::app {

// The options of `ripen run` (docs/headless-script.md).
struct RunOptions {
  bool headless = false;
  std::string script;
  std::string scene = "demo";
  std::string dataDir;  // empty: the default data folder
  float step = 1.0f / 60;
  int width = 540;
  int height = 960;
  std::optional<std::uint32_t> seed;  // the pieces' seed of the play scene

  // Null with a reason in `error` for an unknown option or a bad value.
  static std::optional<RunOptions> parse(const std::vector<std::string>& args, std::string& error);
  // The options of a script that comes with them, on a data folder of the runner's own (the
  // web page's script mode): --scene, --step, --size and --seed only. Without --size, width
  // and height are 0: the runner's own size.
  static std::optional<RunOptions> parsePlayOptions(const std::vector<std::string>& args, std::string& error);

 private:
  // Reads the options into `options`; `commandLine` takes --headless, --script and --data-dir too.
  static bool read(const std::vector<std::string>& args, bool commandLine, RunOptions& options, std::string& error);
};

}  // namespace ripen::app
