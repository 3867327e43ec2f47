#pragma once

#include <cstddef>
#include <vector>

#include "achievements/DAchievement.h"

namespace Quillmoor::Ripened {

// The fixed set of achievements: 11 tracks of 3 levels, each level one condition
// "counter GREATER threshold - 1", so that it unlocks when the counter reaches the threshold.
//
//   track  name prefix        counter     thresholds       lifetime
//   0      "Ripener lvl "     pieces      30, 300, 3000    PLAY
//   1-7    "Dots lvl " ...    one ... E   20, 100, 1000    APPLICATION
//   8-10   "Rotate lvl " ...  rotate ...  20, 50, 1000     APPLICATION
class DAchievementCatalogue {
 public:
  static constexpr std::size_t kTrackCount = 11;
  static constexpr std::size_t kLevelCount = 3;

  // Fresh tracks, all levels locked with their counters at 0.
  static std::vector<DAchievementTrack> tracks();
  // The fresh track of that index (0 to kTrackCount - 1).
  static DAchievementTrack track(std::size_t index);
};

}  // namespace Quillmoor::Ripened
