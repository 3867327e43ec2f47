/*
 * Builds an achievement's texts from language phrases looked up by the prop of its first
 * condition, and falls back to the stored text when the lookup yields an empty string.
 */
#include "achievements/AchievementTexts.h"

#include "achievements/AchievementProgress.h"
#include "ui/CompositeFormat.h"
#include "ui/LanguageManager.h"

namespace Quillmoor::Ripened {

namespace {

// The phrase `prefix` + the achievement's counter, or "" when the table has none.
std::string counterPhrase(const DAchievement& achievement, const std::string& prefix) {
  if (achievement.conditions.empty()) return {};
  return LanguageManager::Instance().Get(prefix + achievement.conditions.front().prop);
}

}  // namespace

std::string AchievementTexts::name(const DAchievement& achievement, std::size_t level) {
  const std::string track = counterPhrase(achievement, "Achievements.Track.");
  if (track.empty()) return achievement.name;
  // Levels count from 0 in the track and from 1 on screen, so level 1 is written as 2.
  return CompositeFormat::Apply(LanguageManager::Instance().Get("Achievements.Name"),
                                {track, std::to_string(level + 1)});
}

std::string AchievementTexts::description(const DAchievement& achievement) {
  const std::string goal = counterPhrase(achievement, "Achievements.Goal.");
  if (goal.empty()) return achievement.description;
  // The same conversion as in the progress row, so a goal of GREATER than 99 reads as 100 in both
  // places.
  const std::int32_t threshold = AchievementProgress::thresholdOf(achievement.conditions.front());
  return CompositeFormat::Apply(goal, {std::to_string(threshold)});
}

}  // namespace Quillmoor::Ripened
