/*
 * Holds the SQL of the two tables and prepares their statements on a connection. Reading prepares
 * just the queries whose table exists, while writing prepares the queries and the inserts
 * together. Both use the same query texts, so a reader and a writer see the same order.
 */
#include "platform/GameServicesTables.h"

namespace platform {

namespace {

// Unlocks with the same time fall back to the rowid, which follows the order of insertion.
constexpr const char* kAchievements =
    "SELECT achievement_id FROM game_services_achievements ORDER BY unlocked_at, rowid";
constexpr const char* kBest =
    "SELECT score FROM game_services_scores WHERE leaderboard_id = ?1 ORDER BY score DESC, submitted_at LIMIT ?2";
constexpr const char* kLeaderboards = "SELECT DISTINCT leaderboard_id FROM game_services_scores ORDER BY leaderboard_id";

}  // namespace

// The key over leaderboard and score keeps one row per distinct score, so a leaderboard does not
// list a value twice.
const char* GameServicesTables::schema() const {
  return "CREATE TABLE IF NOT EXISTS game_services_achievements (achievement_id TEXT PRIMARY KEY NOT NULL, "
         "unlocked_at INTEGER NOT NULL);"
         "CREATE TABLE IF NOT EXISTS game_services_scores (leaderboard_id TEXT NOT NULL, "
         "score INTEGER NOT NULL CHECK (score >= 0), submitted_at INTEGER NOT NULL, "
         "PRIMARY KEY (leaderboard_id, score)) WITHOUT ROWID;";
}

// A missing table is no failure: its statements stay unprepared and the result is still true.
// False means that a statement on an existing table could not be prepared.
bool GameServicesTables::prepareReading(engine::StoreConnection& connection) {
  if (connection.hasTable("game_services_achievements") && !connection.prepareEach({{&achievements, kAchievements}})) {
    return false;
  }
  return !connection.hasTable("game_services_scores") ||
         connection.prepareEach({{&best, kBest}, {&leaderboards, kLeaderboards}});
}

// SQLite prepares only against existing tables, so the schema must be in place by now. On a
// repeated key DO NOTHING keeps the first row and its time; it does not cover the CHECK, so a
// negative score makes the insert fail.
bool GameServicesTables::prepareWriting(engine::StoreConnection& connection) {
  return connection.prepareEach(
      {{&unlock, "INSERT INTO game_services_achievements (achievement_id, unlocked_at) VALUES (?1, ?2) "
                 "ON CONFLICT (achievement_id) DO NOTHING"},
       {&achievements, kAchievements},
       {&submit, "INSERT INTO game_services_scores (leaderboard_id, score, submitted_at) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (leaderboard_id, score) DO NOTHING"},
       {&best, kBest},
       {&leaderboards, kLeaderboards}});
}

}  // namespace platform
