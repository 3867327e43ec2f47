/*
 * Plays the part of a game service on the local machine: it simulates signing in and keeps
 * achievements and scores in SQLite. Requests are posted to worker_, and their answers are called
 * from its tasks. The statements and the connection are used without a lock because, once
 * constructed, only those tasks touch them; mutex_ guards just the sign-in state, which other
 * threads read. The views are opened directly on the calling thread.
 */
#include "platform/LocalGameServices.h"

#include <sqlite3.h>

#include <future>
#include <utility>

#include "engine/log/Debug.h"
#include "platform/GameServicesTables.h"
#include "platform/GameServicesViews.h"

namespace platform {

namespace {

using Access = engine::StoreConnection::Access;

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::int64_t secondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The first column of every row of a statement without parameters; rows without a text are skipped.
std::vector<std::string> texts(const engine::StoreConnection::Statement& statement) {
  std::vector<std::string> found;
  sqlite3_stmt* select = statement.fresh();
  if (!select) return found;
  while (sqlite3_step(select) == SQLITE_ROW) {
    if (const unsigned char* text = sqlite3_column_text(select, 0)) found.emplace_back(reinterpret_cast<const char*>(text));
  }
  sqlite3_reset(select);
  return found;
}

// Steps a statement that returns no rows, then resets it.
bool stepOnce(sqlite3_stmt* statement) {
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  return result == SQLITE_DONE;
}

}  // namespace

std::unique_ptr<LocalGameServices> LocalGameServices::open(const std::optional<std::filesystem::path>& file,
                                                           Timing timing, Wait wait) {
  auto tables = std::make_unique<GameServicesTables>();
  std::unique_ptr<engine::StoreConnection> connection;
  if (file) {
    engine::StoreConnection::Opened opening = engine::StoreConnection::openFile(*file, *tables, Access::ReadWrite);
    // Any refusal counts, even one that comes with a connection: the reports then go to memory, so
    // that they still work for this run.
    if (opening.refusal) {
      engine::Debug::LogError("GameServices: cannot keep the reports in " + file->string() + ": " +
                              opening.refusal->message() + "; they are kept for this run only");
      // The old tables may hold statements bound to the refused connection. Replacing them here
      // lets go of those before `opening` closes it at the end of the block, and gives the memory
      // connection a fresh set.
      tables = std::make_unique<GameServicesTables>();
    } else {
      connection = std::move(opening.connection);
    }
  }
  if (!connection) connection = engine::StoreConnection::memory(*tables);
  return std::unique_ptr<LocalGameServices>(
      new LocalGameServices(std::move(tables), std::move(connection), timing, std::move(wait)));
}

LocalGameServices::LocalGameServices(std::unique_ptr<GameServicesTables> tables,
                                     std::unique_ptr<engine::StoreConnection> connection, Timing timing, Wait wait)
    : tables_(std::move(tables)),
      connection_(std::move(connection)),
      timing_(timing),
      wait_(std::move(wait)),
      worker_("GameServices") {}

// The worker stops before any member is destroyed, since its tasks use the tables, the connection
// and the mutex through `this`.
LocalGameServices::~LocalGameServices() { worker_.stop(); }

bool LocalGameServices::isAuthenticated() const {
  std::lock_guard lock(mutex_);
  return signedIn_;
}

void LocalGameServices::setSignInOutcome(SignIn outcome) {
  std::lock_guard lock(mutex_);
  outcome_ = outcome;
}

void LocalGameServices::authenticate(Answer done) {
  worker_.post([this, done = std::move(done)] { signIn(done); });
}

void LocalGameServices::reportAchievement(const std::string& achievementId, Answer done) {
  // The sign-in is checked when the task runs, not when it is posted, so a report made right after
  // authenticate() can still count. Without a sign-in the answer is false and nothing is stored.
  worker_.post([this, achievementId, done = std::move(done)] { done(isAuthenticated() && unlock(achievementId)); });
}

void LocalGameServices::reportScore(std::int64_t score, const std::string& leaderboardId, Answer done) {
  worker_.post([this, score, leaderboardId, done = std::move(done)] {
    done(isAuthenticated() && submit(score, leaderboardId));
  });
}

void LocalGameServices::loadScores(const std::string& leaderboardId, Scores done) {
  // Needs no sign-in, unlike the reports; a board without scores answers with an empty list.
  worker_.post([this, leaderboardId, done = std::move(done)] { done(best(leaderboardId, kShownScores)); });
}

void LocalGameServices::showAchievementsUI() {
  // The pointer is null when no screens are registered, for instance in a run without a game
  // window; the request then ends in a warning.
  GameServicesViews* views = GameServicesViews::current();
  if (!isAuthenticated() || !views) {
    engine::Debug::LogWarning("GameServices: the achievements view needs a signed-in player and the game's screens");
    return;
  }
  views->showAchievements();
}

void LocalGameServices::showLeaderboardUI(const std::string& leaderboardId) {
  GameServicesViews* views = GameServicesViews::current();
  if (!isAuthenticated() || !views) {
    engine::Debug::LogWarning("GameServices: the leaderboard view needs a signed-in player and the game's screens");
    return;
  }
  views->showLeaderboard(leaderboardId);
}

void LocalGameServices::drain() { worker_.drain(); }

// Gathers everything in a single task, so the statements stay with the worker and no other task's
// report lands between the parts. The caller blocks until the task delivers, which is why
// capturing the local promise by reference works. It must not be called from a worker task, which
// would wait for itself.
LocalGameServices::Snapshot LocalGameServices::snapshot() {
  std::promise<Snapshot> taken;
  worker_.post([this, &taken] {
    Snapshot now;
    now.signedIn = isAuthenticated();
    now.achievements = texts(tables_->achievements);
    for (const std::string& board : texts(tables_->leaderboards)) now.leaderboards[board] = best(board, kShownScores);
    taken.set_value(std::move(now));
  });
  return taken.get_future().get();
}

void LocalGameServices::pause(std::chrono::milliseconds duration) {
  // A wait function given to open() replaces the real delay, so a caller can control how time
  // passes.
  if (wait_) {
    wait_(duration);
    return;
  }
  worker_.sleepFor(duration);
}

void LocalGameServices::signIn(const Answer& done) {
  // Only the first sign-in takes time; a player already signed in is answered at once. The pause
  // is made without mutex_, so isAuthenticated() does not block meanwhile.
  if (!isAuthenticated()) pause(timing_.signInDelay);
  bool signedIn = false;
  {
    std::lock_guard lock(mutex_);
    // The outcome is read after the pause, so a setSignInOutcome() made during it still counts.
    // Another outcome does not sign out a player who is already in: signedIn_ stays true and so
    // does the answer.
    if (outcome_ == SignIn::Succeed) signedIn_ = true;
    signedIn = signedIn_;
  }
  // Called outside the lock, so the answer may itself call isAuthenticated() or
  // setSignInOutcome().
  done(signedIn);
}

bool LocalGameServices::unlock(const std::string& achievementId) {
  sqlite3_stmt* statement = tables_->unlock.fresh();
  bindText(statement, 1, achievementId);
  sqlite3_bind_int64(statement, 2, secondsNow());
  if (stepOnce(statement)) return true;
  engine::Debug::LogError("GameServices: keeping the achievement failed: " + connection_->lastFailure().message());
  return false;
}

bool LocalGameServices::submit(std::int64_t score, const std::string& leaderboardId) {
  // Zero is a valid score; anything below it is refused before the statement is touched.
  if (score < 0) {
    engine::Debug::LogError("GameServices: refused a negative score (" + std::to_string(score) + ")");
    return false;
  }
  sqlite3_stmt* statement = tables_->submit.fresh();
  bindText(statement, 1, leaderboardId);
  sqlite3_bind_int64(statement, 2, score);
  sqlite3_bind_int64(statement, 3, secondsNow());
  if (stepOnce(statement)) return true;
  engine::Debug::LogError("GameServices: keeping the score failed: " + connection_->lastFailure().message());
  return false;
}

std::vector<LeaderboardScore> LocalGameServices::best(const std::string& leaderboardId, int limit) const {
  std::vector<LeaderboardScore> scores;
  sqlite3_stmt* select = tables_->best.fresh();
  if (!select) return scores;
  bindText(select, 1, leaderboardId);
  sqlite3_bind_int(select, 2, limit);
  while (sqlite3_step(select) == SQLITE_ROW) {
    // The rank is the row's position in the order the statement returns: rows of 900 and 700
    // become ranks 1 and 2. Equal scores therefore still get different ranks.
    scores.push_back({static_cast<int>(scores.size()) + 1, sqlite3_column_int64(select, 0)});
  }
  sqlite3_reset(select);
  return scores;
}

}  // namespace platform
