/*
 * Pins down the built-in achievement catalogue: its shape, the starting state of its levels, a
 * sample of their texts and limits, and the identifiers used for Google Play. The first test walks
 * every level for what they share, the second compares chosen levels field by field, and the last
 * keeps the leaderboard's identifier apart from those of the achievements. The tests read the
 * tracks straight from the catalogue and need no hub or storage.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "achievements/DAchievementCatalogue.h"
#include "achievements/GPGSIds.h"

namespace {

using Quillmoor::Ripened::DAchievementCatalogue;
using Quillmoor::Ripened::DAchievementLifetime;
using Quillmoor::Ripened::DAchievementPropertyOperator;
using Quillmoor::Ripened::GPGSIds;

TEST(DAchievementCatalogueTest, ThirtyThreeLockedVisibleLevelsEachWithOneConditionAtZero) {
  const auto tracks = DAchievementCatalogue::tracks();
  ASSERT_EQ(tracks.size(), 11u);
  std::set<std::string> names;
  std::set<std::string> ids;
  for (const auto& track : tracks) {
    ASSERT_EQ(track.size(), 3u);
    for (const auto& achievement : track) {
      EXPECT_FALSE(achievement->isUnlocked);
      EXPECT_TRUE(achievement->isVisible);
      EXPECT_FALSE(achievement->googlePlaySynced);
      EXPECT_EQ(achievement->grade, 1);
      EXPECT_EQ(achievement->order, 1);
      // ASSERT stops the test here, because the next lines read conditions[0].
      ASSERT_EQ(achievement->conditions.size(), 1u);
      EXPECT_EQ(achievement->conditions[0].value, 0);
      EXPECT_EQ(achievement->conditions[0].initialValue, 0);
      EXPECT_EQ(achievement->conditions[0].operation, DAchievementPropertyOperator::GREATER);
      EXPECT_FALSE(achievement->isCompleted());
      names.insert(achievement->name);
      ASSERT_TRUE(achievement->googlePlayID.has_value());
      ids.insert(*achievement->googlePlayID);
    }
  }
  // Sets drop duplicates, so 11 tracks of 3 levels give 33 only if no name repeats.
  EXPECT_EQ(names.size(), 33u);
  EXPECT_EQ(ids.size(), 33u) << "every level reports under an identifier of its own";
}

TEST(DAchievementCatalogueTest, LevelsCarryTheirTrackTextsCounterThresholdLifetimeAndIdentifier) {
  struct Case {
    std::size_t track;
    std::size_t level;
    const char* name;
    const char* description;
    const char* prop;
    // One below the number in the description, because the operator is a strict GREATER: "Ripen 30
    // pieces" has 29, so a counter of 29 is not enough and 30 is.
    int activationValue;
    DAchievementLifetime lifetime;
    const std::string& id;
  };
  // The rows touch first, middle and last levels; among them the "pieces" track has PLAY counters
  // and the others APPLICATION ones.
  const Case cases[] = {
      {0, 0, "Ripener lvl 1", "Ripen 30 pieces", "pieces", 29, DAchievementLifetime::PLAY, GPGSIds::achievement_beginner},
      {0, 2, "Ripener lvl 3", "Ripen 3000 pieces", "pieces", 2999, DAchievementLifetime::PLAY, GPGSIds::achievement_master},
      {1, 0, "Dots lvl 1", "Ripen 20 dots", "one", 19, DAchievementLifetime::APPLICATION, GPGSIds::achievement_dot_beginner},
      {1, 1, "Dots lvl 2", "Ripen 100 dots", "one", 99, DAchievementLifetime::APPLICATION, GPGSIds::achievement_dot_ripener},
      {4, 2, "Rectangles lvl 3", "Ripen 1000 rectangles", "four", 999, DAchievementLifetime::APPLICATION,
       GPGSIds::achievement_rectangle_master},
      {7, 0, "E lvl 1", "Ripen 20 E", "E", 19, DAchievementLifetime::APPLICATION, GPGSIds::achievement_e_beginner},
      {8, 0, "Rotate lvl 1", "Rotate piece 20 times", "rotate", 19, DAchievementLifetime::APPLICATION,
       GPGSIds::achievement_beginner_rotator},
      {9, 1, "Trash bin lvl 2", "Use trash bin 50 times", "recycleBin", 49, DAchievementLifetime::APPLICATION,
       GPGSIds::achievement_great_recycler},
      {10, 2, "Wand lvl 3", "Use magic wand 1000 times", "magicWand", 999, DAchievementLifetime::APPLICATION,
       GPGSIds::achievement_grand_wizard},
  };
  // Held in a local because the references taken in the loop point into it.
  const auto tracks = DAchievementCatalogue::tracks();
  for (const Case& c : cases) {
    const auto& achievement = *tracks[c.track][c.level];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(achievement.name, c.name);
    EXPECT_EQ(achievement.description, c.description);
    EXPECT_EQ(achievement.conditions[0].prop, c.prop);
    EXPECT_EQ(achievement.conditions[0].activationValue, c.activationValue);
    EXPECT_EQ(achievement.conditions[0].lifetime, c.lifetime);
    // An empty optional never equals a string, so a missing identifier fails here as well.
    EXPECT_EQ(achievement.googlePlayID, c.id);
  }
}

TEST(DAchievementCatalogueTest, TheLeaderboardHasAnIdentifierOfItsOwn) {
  EXPECT_FALSE(GPGSIds::leaderboard_ripened_leaders.empty());
  for (const auto& track : DAchievementCatalogue::tracks()) {
    // A level without an identifier would pass this comparison; the first test is what requires
    // one.
    for (const auto& achievement : track) EXPECT_NE(achievement->googlePlayID, GPGSIds::leaderboard_ripened_leaders);
  }
}

}  // namespace
