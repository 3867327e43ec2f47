#pragma once

#include <string>

namespace engine {
class World;
}

namespace ripen::app {

// "dump achievements": the achievement hub's tracks in memory, one line each:
//   track 1 one: counter 25, level 2, progress 25/100, levels unlocked locked locked
// The counter and progress are those of the active level (the first locked one; the last
// level once all are unlocked, "level done"); each level is locked, unlocked or synced.
class AchievementsDump {
 public:
  static std::string describe(engine::World& world);
};

}  // namespace ripen::app
