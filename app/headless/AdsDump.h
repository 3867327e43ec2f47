#pragma once

#include <string>

namespace engine {
class World;
}

namespace platform {
class LocalRewardedVideos;
}

namespace ripen::app {

// "dump ads": the ad network (a video loaded, one playing with its seconds left, personalised
// ads or not) and the scene's ads controller (the reward of the request in progress and the
// last multiplier drawn).
class AdsDump {
 public:
  static std::string describe(engine::World& world, const platform::LocalRewardedVideos& network);
};

}  // namespace ripen::app
