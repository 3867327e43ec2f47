/*
 * Turns the achievement hub of a scene into text, one line per track. describe() looks the hub up
 * in the world and passes each track with its index to trackLine(), which chooses one level to
 * speak for the track and puts the line together from progress() and state(). Nothing is kept
 * between calls.
 */
#include "app/headless/AchievementsDump.h"

#include "achievements/DAchievementHub.h"
#include "engine/core/World.h"

namespace ripen::app {

namespace {

using Quillmoor::Ripened::DAchievementCondition;
using Quillmoor::Ripened::DAchievementPropertyOperator;
using Quillmoor::Ripened::DAchievementPtr;
using Quillmoor::Ripened::DAchievementTrack;

// "25/100" for the catalogue's "counter GREATER threshold - 1", else the comparison itself.
std::string progress(const DAchievementCondition& condition) {
  const std::string value = std::to_string(condition.value);
  switch (condition.operation) {
    // GREATER is strict, so the goal is one past activationValue: with 99 stored, the level is
    // reached at 100.
    case DAchievementPropertyOperator::GREATER: return value + "/" + std::to_string(condition.activationValue + 1);
    case DAchievementPropertyOperator::LESS: return value + " < " + std::to_string(condition.activationValue);
    case DAchievementPropertyOperator::EQ: return value + " = " + std::to_string(condition.activationValue);
    default: return value + " (never holds)";
  }
}

// The synced flag counts only on an unlocked level; a locked one reads "locked" whatever the flag
// says.
const char* state(const DAchievementPtr& achievement) {
  if (!achievement) return "none";
  if (!achievement->isUnlocked) return "locked";
  return achievement->googlePlaySynced ? "synced" : "unlocked";
}

std::string trackLine(std::size_t index, const DAchievementTrack& track) {
  const std::string label = "track " + std::to_string(index);
  const std::size_t active = Quillmoor::Ripened::DAchievementHub::activeLevel(track);
  // An index equal to the track's size means no level is left to reach, so the last one stands in;
  // back() is undefined on an empty track, hence the empty() test.
  const DAchievementPtr shown = active < track.size() ? track[active] : (track.empty() ? nullptr : track.back());
  if (!shown || shown->conditions.empty()) return label + ": no counter\n";
  const DAchievementCondition& condition = shown->conditions.front();
  std::string line = label + " " + condition.prop + ": counter " + std::to_string(condition.value);
  if (active < track.size()) {
    // Levels are numbered from 1, so index 1 prints "level 2", while tracks keep their index from
    // 0.
    line += ", level " + std::to_string(active + 1) + ", progress " + progress(condition);
  } else {
    line += ", level done";
  }
  line += ", levels";
  for (const DAchievementPtr& achievement : track) line += std::string(" ") + state(achievement);
  return line + "\n";
}

}  // namespace

std::string AchievementsDump::describe(engine::World& world) {
  const auto* hub = world.FindObjectOfType<Quillmoor::Ripened::DAchievementHub>();
  if (!hub) return "no achievements in this scene\n";
  std::string out;
  for (std::size_t i = 0; i < hub->achievementsTracks.size(); ++i) out += trackLine(i, hub->achievementsTracks[i]);
  return out;
}

}  // namespace ripen::app
