#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ServiceBinding.h"

namespace platform {

// One entry of a leaderboard, best first.
struct LeaderboardScore {
  int rank = 0;
  std::int64_t value = 0;
};

// The platform's game services: a signed-in local player, achievements and leaderboards, and
// the platform's own views of them. Answers arrive on the service's own thread, never on the
// main thread; a caller hands them to the main thread itself. The views open on the calling
// thread, which must be the main thread.
class GameServices {
 public:
  using Answer = std::function<void(bool)>;
  using Scores = std::function<void(std::vector<LeaderboardScore>)>;

  virtual ~GameServices() = default;

  // Whether the local player is signed in.
  virtual bool isAuthenticated() const = 0;
  // Signs the local player in; `done` is called once: true when the player is signed in,
  // false when the sign-in failed or was cancelled.
  virtual void authenticate(Answer done) = 0;
  // Unlocks an achievement; `done` says whether the service took it (also when it was
  // unlocked before). Refused while nobody is signed in.
  virtual void reportAchievement(const std::string& achievementId, Answer done) = 0;
  // Submits a score to a leaderboard; refused while nobody is signed in.
  virtual void reportScore(std::int64_t score, const std::string& leaderboardId, Answer done) = 0;
  // The best scores of a leaderboard, best first; none when they cannot be read.
  virtual void loadScores(const std::string& leaderboardId, Scores done) = 0;
  // The platform's achievements view and leaderboard view.
  virtual void showAchievementsUI() = 0;
  virtual void showLeaderboardUI(const std::string& leaderboardId) = 0;

  // The bound service (the app binds its own; tests bind theirs), or null.
  using Binding = ServiceBinding<GameServices>;
  static GameServices* current() { return Binding::bound(); }
};

}  // namespace platform
