#pragma once

#include "engine/prefs/StoreConnection.h"
#include "engine/prefs/StoreTables.h"

namespace platform {

// The local game services' tables in the store file: "game_services_achievements"
// (achievement id, unlock time) and "game_services_scores" (leaderboard id, score, time).
class GameServicesTables final : public engine::StoreTables {
 public:
  const char* kind() const override { return "a game-services store"; }
  const char* schema() const override;
  bool prepareReading(engine::StoreConnection& connection) override;
  bool prepareWriting(engine::StoreConnection& connection) override;

  // Null when the file lacks the table (reading) or the access forbids writing.
  engine::StoreConnection::Statement unlock;        // ?1 achievement id, ?2 time: kept unless unlocked before
  engine::StoreConnection::Statement achievements;  // every unlocked id, in unlock order
  engine::StoreConnection::Statement submit;        // ?1 leaderboard id, ?2 score, ?3 time: kept unless there
  engine::StoreConnection::Statement best;          // ?1 leaderboard id, ?2 limit: the best scores, best first
  engine::StoreConnection::Statement leaderboards;  // every leaderboard id with a score, in name order
};

}  // namespace platform
