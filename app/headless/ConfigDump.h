#pragma once

#include <string>

namespace engine {
class World;
}

namespace ripen::app {

// "dump config": the remote configuration as the game reads it. Reading it is a read like the
// game's, so a finished fetch is activated by it.
class ConfigDump {
 public:
  static std::string describe(engine::World& world);
};

}  // namespace ripen::app
