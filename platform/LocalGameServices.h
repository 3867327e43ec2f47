#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/StoreConnection.h"
#include "platform/GameServices.h"
#include "platform/WorkerThread.h"

namespace platform {

class GameServicesTables;

// The game services of a desktop: one local player, and the achievements and leaderboard
// scores reported for it, kept in the game's store file beside the preferences (tables
// "game_services_achievements" and "game_services_scores"). Every request is carried out in
// turn on a thread of its own, which also calls the answers.
//
// A sign-in takes the sign-in delay and then has the set outcome (success unless told
// otherwise); the player stays signed in for the rest of the run. A leaderboard keeps every
// distinct score submitted to it, so the same high score sent again adds nothing. The views
// open the game's screens (platform::GameServicesViews) while the player is signed in.
//
// A store file that cannot be opened or written is left as it is: the reports are then kept in
// memory for this run only, and the log says why. A write that fails is refused (logged).
// Waits are injectable, like the ad network's.
class LocalGameServices final : public GameServices {
 public:
  enum class SignIn { Succeed, Fail, Cancel };
  struct Timing {
    std::chrono::milliseconds signInDelay{600};
  };
  using Wait = std::function<void(std::chrono::milliseconds)>;
  // What the provider holds, for dumps and tests.
  struct Snapshot {
    bool signedIn = false;
    std::vector<std::string> achievements;                               // in unlock order
    std::map<std::string, std::vector<LeaderboardScore>> leaderboards;  // by leaderboard id
  };
  static constexpr int kShownScores = 10;

  // The services on the store `file` (created when absent); without a file, in memory. Without
  // a wait the thread sleeps for real (and wakes early when the services stop).
  static std::unique_ptr<LocalGameServices> open(const std::optional<std::filesystem::path>& file, Timing timing,
                                                 Wait wait);
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  bool isAuthenticated() const override;
  void authenticate(Answer done) override;
  void reportAchievement(const std::string& achievementId, Answer done) override;
  void reportScore(std::int64_t score, const std::string& leaderboardId, Answer done) override;
  void loadScores(const std::string& leaderboardId, Scores done) override;
  void showAchievementsUI() override;
  void showLeaderboardUI(const std::string& leaderboardId) override;

  // The outcome of the next and later sign-ins.
  void setSignInOutcome(SignIn outcome);
  // Blocks until the thread has done everything asked of it before the call.
  void drain();
  // What is kept, read on the provider's thread after everything asked before.
  Snapshot snapshot();

 private:
  LocalGameServices(std::unique_ptr<GameServicesTables> tables, std::unique_ptr<engine::StoreConnection> connection,
                    Timing timing, Wait wait);

  void pause(std::chrono::milliseconds duration);
  void signIn(const Answer& done);
  bool unlock(const std::string& achievementId);
  bool submit(std::int64_t score, const std::string& leaderboardId);
  std::vector<LeaderboardScore> best(const std::string& leaderboardId, int limit) const;

  const std::unique_ptr<GameServicesTables> tables_;
  const std::unique_ptr<engine::StoreConnection> connection_;
  const Timing timing_;
  const Wait wait_;
  mutable std::mutex mutex_;
  bool signedIn_ = false;
  SignIn outcome_ = SignIn::Succeed;
  WorkerThread worker_;  // last: starts after every other member exists
};

}  // namespace platform
