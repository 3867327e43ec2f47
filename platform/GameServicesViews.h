#pragma once

#include <string>

#include "platform/ServiceBinding.h"

namespace platform {

// Where a desktop's game services show their views: the game's own screens, bound by the
// game while its scene lives. Called on the main thread.
class GameServicesViews {
 public:
  virtual ~GameServicesViews() = default;
  virtual void showAchievements() = 0;
  virtual void showLeaderboard(const std::string& leaderboardId) = 0;

  using Binding = ServiceBinding<GameServicesViews>;
  static GameServicesViews* current() { return Binding::bound(); }
};

}  // namespace platform
