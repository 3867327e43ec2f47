#pragma once

#include <cstddef>
#include <string>

#include "achievements/DAchievement.h"

namespace Quillmoor::Ripened {

// An achievement's name and description in the current language (LanguageManager), from the
// phrases of its counter: "Achievements.Track.<counter>" names the track and
// "Achievements.Goal.<counter>" describes a level ("Ripen {0} dots"). An achievement whose
// counter has no phrases shows its stored name and description.
class AchievementTexts {
 public:
  // "Dots – level 2": the track's name and the level (1 for the first of its track).
  static std::string name(const DAchievement& achievement, std::size_t level);
  // "Ripen 100 dots": the goal with the level's threshold. For the achievement toast too.
  static std::string description(const DAchievement& achievement);
};

}  // namespace Quillmoor::Ripened
