#pragma once

#include <cstdint>

#include "achievements/DAchievement.h"

namespace Quillmoor::Ripened {

// How far the player is with one level of a track, as the achievements view shows it: the
// counter of the track, capped at the level's threshold (the threshold itself once the level
// is unlocked).
struct AchievementProgress {
  std::int32_t counter = 0;
  std::int32_t threshold = 0;

  // The level at `level` of `track`; the track's counter is its active level's (or, with every
  // level unlocked, its last level's), since later levels take it only when they become active.
  static AchievementProgress of(const DAchievementTrack& track, std::size_t level);
  // The counter value at which a condition holds, for the comparisons that count upwards.
  static std::int32_t thresholdOf(const DAchievementCondition& condition);

  // 0 to 1, for a bar.
  float fraction() const;
};

}  // namespace Quillmoor::Ripened
