#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/headless/RunOptions.h"
#include "app/headless/ScriptCommand.h"

namespace ripen::app {

class CanvasFrontEnd;
class GameSession;

// What the page's tests may ask of the running game (window.ripenPage.ask in page/shell.js),
// in the words of the headless runner's dumps:
//   "board", "next", "stats", "screens", "score", "config"   the dumps of the same names
//   "object PATH"                                   the centre of the interface object at PATH
//   "world X Y"                                     a world point
// A place is answered as "X Y" in the canvas's device pixels; what cannot be answered as
// "error: WHY".
//
// "run [--scene NAME] [--step SECONDS] [--size WxH] [--seed S]" followed, on the next lines, by
// a headless script (docs/headless-script.md) asks the page to play that script instead
// (WebMain: the script mode).
class PageProbe {
 public:
  struct Script {
    RunOptions options;
    std::vector<ScriptCommand> commands;
  };

  static std::string answer(GameSession& session, const CanvasFrontEnd& canvas, const std::string& question);
  static bool asksForScript(const std::string& question);
  // The options and commands of a "run" question; null with the reason (a bad option, every
  // bad line of the script) in `error`.
  static std::optional<Script> readScript(const std::string& question, std::string& error);
};

}  // namespace ripen::app
