#pragma once

#include <string>

namespace engine {
class World;
}

namespace ripen::app {

// "dump panel": the social panel as the player sees it: shown or not, its state and the one
// its claim ends on, the caption, the description and the user line, which blocks are shown,
// and which picture slots hold a picture, of what size.
class PanelDump {
 public:
  static std::string describe(engine::World& world);
};

}  // namespace ripen::app
