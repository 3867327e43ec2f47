#pragma once

#include <string>

#include "platform/LocalGameServices.h"

namespace ripen::app {

// "dump provider": what the local game services hold: whether the player is signed in, the
// achievements reported (in the order they were taken) and each leaderboard, best first.
class ProviderDump {
 public:
  static std::string describe(const platform::LocalGameServices::Snapshot& snapshot);
};

}  // namespace ripen::app
