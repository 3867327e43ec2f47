/*
 * Checks that no arguments were given and then hands the demo scene to the window runner, whose
 * result becomes the exit code.
 */
#include "app/DemoCommand.h"

#include <iostream>

#include "content/DemoScene.h"

#if RIPEN_WITH_SDL
#include "app/sdl/WindowRunner.h"
#endif

namespace ripen::app {

namespace {

constexpr const char* kUsage =
    "usage: ripen demo\n"
    "  opens the engine's demo scene in a window (needs a display; ripen run --headless plays it without one)\n";

}  // namespace

int runDemo(const std::vector<std::string>& args) {
  // Help counts only as the first word; after another word it is not looked at, and that first
  // word is reported as unexpected.
  if (!args.empty() && (args.front() == "--help" || args.front() == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (!args.empty()) {
    std::cerr << "ripen demo: unexpected argument '" << args.front() << "'\n" << kUsage;
    return 2;
  }
#if RIPEN_WITH_SDL
  return runInWindow(content::DemoScene::kName, std::cerr);
#else
  std::cerr << "ripen demo: this build has no window (built without SDL)\n";
  return 1;
#endif
}

}  // namespace ripen::app
