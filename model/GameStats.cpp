#include "model/GameStats.h"

#include <numeric>

namespace Quillmoor::Ripened {

void GameStats::addMove(MovePtr move) {
  std::int32_t points = 0;
  for (const MergePtr& merge : move->merges) {
    mergeCounts.at(static_cast<std::size_t>(merge->value - 1)) += merge->count;
    points += merge->value * (2 * merge->count - 3);
  }
  const auto merges = static_cast<std::int32_t>(move->merges.size());
  score += merges * points;
  if (merges > maxCombo) maxCombo = merges;
  if (merges >= 2) ++comboCount;
  moves.push_back(std::move(move));
}

std::int32_t GameStats::getTotalPiecesMerged() const { return std::accumulate(mergeCounts.begin(), mergeCounts.end(), 0); }

std::int32_t GameStats::getWonCoins() const { return 2 * getTotalPiecesMerged(); }

std::int32_t GameStats::getWonCoinsWithReward(std::int32_t rewardMultiplier) const { return getWonCoins() * rewardMultiplier; }

std::int32_t GameStats::getAdditionalRewardCoins(std::int32_t rewardMultiplier) const {
  return getWonCoins() * rewardMultiplier - getWonCoins();
}

}  // namespace Quillmoor::Ripened
