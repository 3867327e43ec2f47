/*
 * Works out the counter and threshold shown for one level of a track. The threshold comes from the
 * level's own first condition, while the counter is read from the level that currently holds it,
 * so later levels also show what has been reached so far.
 */
#include "achievements/AchievementProgress.h"

#include <algorithm>
#include <limits>

namespace Quillmoor::Ripened {

namespace {

// The first visible, locked level; the last level when there is none.
const DAchievement* counterHolder(const DAchievementTrack& track) {
  for (const DAchievementPtr& achievement : track) {
    if (achievement && achievement->isVisible && !achievement->isUnlocked) return achievement.get();
  }
  return track.empty() ? nullptr : track.back().get();
}

}  // namespace

std::int32_t AchievementProgress::thresholdOf(const DAchievementCondition& condition) {
  // GREATER than 99 first holds at 100 for a whole-number counter, hence the added 1; the largest
  // int32 is left as it is because adding to it would overflow.
  if (condition.operation == DAchievementPropertyOperator::GREATER &&
      condition.activationValue < std::numeric_limits<std::int32_t>::max()) {
    return condition.activationValue + 1;
  }
  return condition.activationValue;
}

AchievementProgress AchievementProgress::of(const DAchievementTrack& track, std::size_t level) {
  if (level >= track.size() || !track[level] || track[level]->conditions.empty()) return {};
  const DAchievement& achievement = *track[level];
  const DAchievementCondition& goal = achievement.conditions.front();
  // Raised to at least 0 so that the clamp below gets bounds in order, which std::clamp requires.
  const std::int32_t threshold = std::max(thresholdOf(goal), 0);
  if (achievement.isUnlocked) return {threshold, threshold};
  std::int32_t counter = goal.value;
  if (const DAchievement* holder = counterHolder(track)) {
    // Matched by prop: without a match the level's own value stands. A counter of 130 gives 100 of
    // 100 on one level and 130 of 200 on the next.
    for (const DAchievementCondition& condition : holder->conditions) {
      if (condition.prop == goal.prop) counter = condition.value;
    }
  }
  return {std::clamp(counter, 0, threshold), threshold};
}

float AchievementProgress::fraction() const {
  return threshold > 0 ? static_cast<float>(counter) / static_cast<float>(threshold) : 0.0f;
}

}  // namespace Quillmoor::Ripened
