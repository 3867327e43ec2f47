#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/GameMove.h"

namespace Quillmoor::Ripened {

// The running game: its turns, the tiles merged per value, score and combos. A new one for
// every game.
class GameStats {
 public:
  // Scores one turn (TurnScore) and appends it.
  void addMove(MovePtr move);
  // The points of a turn with these merges, before anything is added.
  static std::int32_t pointsOf(const std::vector<MergePtr>& merges);

  // The tiles merged in this game, which is also the game's experience.
  std::int32_t getTotalPiecesMerged() const;
  std::int32_t getWonCoins() const;
  // The reward multiplier comes from the ads service (the last drawn 2, 3 or 4).
  std::int32_t getWonCoinsWithReward(std::int32_t rewardMultiplier) const;
  std::int32_t getAdditionalRewardCoins(std::int32_t rewardMultiplier) const;
  // The same figures with an empty move list.
  GameStats withoutMoves() const;

  std::vector<MovePtr> moves;
  std::array<std::int32_t, 7> mergeCounts{};  // [v - 1]: tiles of value v consumed by merges
  std::int32_t usedDestroyPiece = 0;
  std::int32_t usedJokerPiece = 0;
  bool watchedAdForDoubleCoins = false;
  std::int32_t score = 0;
  std::int32_t maxCombo = 0;    // most merges of a single turn
  std::int32_t comboCount = 0;  // turns with two or more merges

  // A stored record: tiles shared by several moves and merges stay shared. fromNrbf gives
  // null for anything but a whole, well-formed GameStats within the reading budget of
  // RecordsFromNrbf.
  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf() const;
  static std::shared_ptr<GameStats> fromNrbf(const NrbfObjectPtr& object);
  // The same inside a larger record whose other parts share tiles with the moves; a null
  // object stays null, an unreadable one throws NrbfError.
  NrbfObjectPtr toNrbf(PiecesToNrbf& pieces) const;
  static std::shared_ptr<GameStats> fromNrbf(const NrbfObjectPtr& object, RecordsFromNrbf& records);
};

}  // namespace Quillmoor::Ripened
