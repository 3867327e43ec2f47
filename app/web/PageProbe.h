#pragma once

#include <string>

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
class PageProbe {
 public:
  static std::string answer(GameSession& session, const CanvasFrontEnd& canvas, const std::string& question);
};

}  // namespace ripen::app
