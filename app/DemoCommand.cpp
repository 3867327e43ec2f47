#include "app/DemoCommand.h"

#include <iostream>

#include "content/DemoScene.h"

#if RIPEN_WITH_SDL
#include "app/sdl/WindowRunner.h"
#endif

namespace ripen::app {

int runDemo(const std::vector<std::string>& args) {
  if (!args.empty()) {
    std::cerr << "ripen demo: unexpected argument '" << args.front() << "'\n";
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
