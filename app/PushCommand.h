#pragma once

#include <string>
#include <vector>

namespace ripen::app {

// `ripen push [--data-dir DIR] SENDER [TEXT...]`: hands a push message from SENDER (with
// TEXT as its "text" data) to the game running on that data folder, through the folder's
// push inbox; a game started later receives it at its start. args are the words after "push".
// Returns 0 when the message was posted, 1 when it could not be written, 2 for wrong usage.
int runPush(const std::vector<std::string>& args);

}  // namespace ripen::app
