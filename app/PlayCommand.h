#pragma once

#include <string>
#include <vector>

namespace ripen::app {

// `ripen [--data-dir DIR] [--verbose]`: the game. With a display, the intro and then the play
// scene in a window, the progress and the coins kept in the data folder, the log in the user's
// state folder (WindowLog; --verbose shows every line on stderr too); without one, a line
// saying so and the terminal game. Any other option belongs to the terminal game (`ripen
// text`), which then runs at once. Returns 1 when another game plays on the data folder.
int runPlay(const std::vector<std::string>& args);

// Whether a window can be opened here: DISPLAY or WAYLAND_DISPLAY is set.
bool displayAvailable();

}  // namespace ripen::app
