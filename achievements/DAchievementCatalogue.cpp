/*
 * Builds the achievement tracks from one constant table. Each row of the table gives a track its
 * texts, counter, thresholds, lifetime and identifiers, and level turns a row and a level index
 * into one achievement with one condition. track does this for a single row and tracks for the
 * whole table. Both create new achievements on each call, so a caller can change counters and
 * flags without touching the table.
 */
#include "achievements/DAchievementCatalogue.h"

#include <array>
#include <cstdint>
#include <string>

#include "achievements/DAchievementField.h"
#include "achievements/GPGSIds.h"

namespace Quillmoor::Ripened {

namespace {

using Thresholds = std::array<std::int32_t, DAchievementCatalogue::kLevelCount>;

constexpr Thresholds kPieces{30, 300, 3000};
constexpr Thresholds kShapes{20, 100, 1000};
constexpr Thresholds kPowerUps{20, 50, 1000};

struct TrackEntry {
  const char* namePrefix;
  const char* verb;
  const char* noun;
  DAchievementField counter;
  // Refers to one of the arrays above, which have static storage and so outlive the table; rows
  // with the same steps share one array.
  const Thresholds& thresholds;
  DAchievementLifetime lifetime;
  // Addresses of the identifiers, lowest level first. The texts are read only when level builds an
  // achievement, not when the table is set up.
  std::array<const std::string*, DAchievementCatalogue::kLevelCount> ids;
};

using enum DAchievementField;
constexpr DAchievementLifetime kPlay = DAchievementLifetime::PLAY;
constexpr DAchievementLifetime kApplication = DAchievementLifetime::APPLICATION;

const std::array<TrackEntry, DAchievementCatalogue::kTrackCount>& entries() {
  using G = GPGSIds;
  // A row's position is its track index, and the hub stores each track under that index. The store
  // checks only the number of records, so moving a row would pair stored progress with another
  // row's place without any warning.
  static const std::array<TrackEntry, DAchievementCatalogue::kTrackCount> table{{
      {"Ripener lvl ", "Ripen ", " pieces", pieces, kPieces, kPlay,
       {&G::achievement_beginner, &G::achievement_ripener, &G::achievement_master}},
      {"Dots lvl ", "Ripen ", " dots", one, kShapes, kApplication,
       {&G::achievement_dot_beginner, &G::achievement_dot_ripener, &G::achievement_dot_master}},
      {"Lines lvl ", "Ripen ", " lines", two, kShapes, kApplication,
       {&G::achievement_line_beginner, &G::achievement_line_ripener, &G::achievement_line_master}},
      {"Triangles lvl ", "Ripen ", " triangles", three, kShapes, kApplication,
       {&G::achievement_triangle_beginner, &G::achievement_triangle_ripener, &G::achievement_triangle_master}},
      {"Rectangles lvl ", "Ripen ", " rectangles", four, kShapes, kApplication,
       {&G::achievement_rectangle_beginner, &G::achievement_rectangle_ripener, &G::achievement_rectangle_master}},
      {"Pentagons lvl ", "Ripen ", " pentagons", five, kShapes, kApplication,
       {&G::achievement_pentagon_beginner, &G::achievement_pentagon_ripener, &G::achievement_pentagon_master}},
      {"Hexagons lvl ", "Ripen ", " hexagons", six, kShapes, kApplication,
       {&G::achievement_hexagon_beginner, &G::achievement_hexagon_ripener, &G::achievement_hexagon_master}},
      {"E lvl ", "Ripen ", " E", E, kShapes, kApplication,
       {&G::achievement_e_beginner, &G::achievement_e_ripener, &G::achievement_e_master}},
      {"Rotate lvl ", "Rotate piece ", " times", rotate, kPowerUps, kApplication,
       {&G::achievement_beginner_rotator, &G::achievement_great_rotator, &G::achievement_master_rotator}},
      {"Trash bin lvl ", "Use trash bin ", " times", recycleBin, kPowerUps, kApplication,
       {&G::achievement_beginner_recycler, &G::achievement_great_recycler, &G::achievement_master_recycler}},
      {"Wand lvl ", "Use magic wand ", " times", magicWand, kPowerUps, kApplication,
       {&G::achievement_apprentice, &G::achievement_magician, &G::achievement_grand_wizard}},
  }};
  return table;
}

// Row 0 with index 1 gives "Ripener lvl 2", "Ripen 300 pieces" and the condition pieces GREATER
// 299.
DAchievementPtr level(const TrackEntry& entry, std::size_t index) {
  const std::int32_t threshold = entry.thresholds[index];
  auto achievement = std::make_shared<DAchievement>(entry.namePrefix + std::to_string(index + 1),
                                                    entry.verb + std::to_string(threshold) + entry.noun);
  achievement->googlePlayID = *entry.ids[index];
  // There is no at-least comparison, hence the strict one against one less: for threshold 30 a
  // counter of 29 fails 29 > 29, and 30 passes.
  DAchievementCondition condition(std::string(fieldName(entry.counter)), 0, DAchievementPropertyOperator::GREATER,
                                  threshold - 1);
  // The constructor leaves PLAY here; without this line the APPLICATION counters would go back to
  // 0 at every play reset.
  condition.lifetime = entry.lifetime;
  achievement->conditions.push_back(std::move(condition));
  return achievement;
}

}  // namespace

DAchievementTrack DAchievementCatalogue::track(std::size_t index) {
  // Throws std::out_of_range for an index of 11 or more.
  const TrackEntry& entry = entries().at(index);
  DAchievementTrack levels;
  // Levels go in by rising threshold, because the hub works on the first locked one.
  for (std::size_t k = 0; k < kLevelCount; ++k) levels.push_back(level(entry, k));
  return levels;
}

std::vector<DAchievementTrack> DAchievementCatalogue::tracks() {
  std::vector<DAchievementTrack> all;
  for (std::size_t i = 0; i < kTrackCount; ++i) all.push_back(track(i));
  return all;
}

}  // namespace Quillmoor::Ripened
