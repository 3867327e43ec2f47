#pragma once

#include <ostream>
#include <string>

namespace ripen::app {

// Plays a registered scene in the SDL window until the window closes or the game quits:
// real time steps (at most 0.1 s a frame), about 60 frames a second, the engine's audio on
// the default device. Returns 0, or 1 when no window can be opened or the scene is unknown
// (the reason goes to `err`).
int runInWindow(const std::string& scene, std::ostream& err);

}  // namespace ripen::app
