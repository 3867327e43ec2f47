#include "app/PlayCommand.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/DataFolderStores.h"
#include "app/text/TextCommand.h"
#include "content/IntroScene.h"

#if RIPEN_WITH_SDL
#include "app/sdl/WindowRunner.h"
#endif

namespace ripen::app {

namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The window takes no option but --data-dir DIR.
bool forTheWindow(const std::vector<std::string>& args) {
  return args.empty() || (args.size() == 2 && args[0] == "--data-dir" && !args[1].empty());
}

#if RIPEN_WITH_SDL
int playInWindow(const std::vector<std::string>& args) {
  const DataFolderStores stores(
      platform::DataFolder::open(args.empty() ? std::nullopt : std::optional<std::filesystem::path>(args[1])));
  return runInWindow(content::IntroScene::kName, std::cerr);
}
#endif

}  // namespace

bool displayAvailable() { return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"); }

int runPlay(const std::vector<std::string>& args) {
  if (!forTheWindow(args)) return runText(args);
#if RIPEN_WITH_SDL
  if (displayAvailable()) return playInWindow(args);
  std::cerr << "ripen: no display to open the window on; playing in the terminal\n";
#else
  std::cerr << "ripen: this build has no window; playing in the terminal\n";
#endif
  return runText(args);
}

}  // namespace ripen::app
