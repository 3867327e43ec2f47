/*
 * Checks the text StoreInspector gives for achievement tracks, and which preference keys
 * AchievementInspector accepts as track keys. The fixture binds an in-memory preference store; the
 * tests put tracks there through DAchievementStore or as raw strings, or hand over a kept record
 * directly, and then look for exact fragments in the report. The key test needs no store, so it
 * stands outside the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "achievements/DAchievementCatalogue.h"
#include "achievements/DAchievementStore.h"
#include "app/inspect/AchievementInspector.h"
#include "app/inspect/StoreInspector.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

using Quillmoor::Ripened::DAchievementCatalogue;
using Quillmoor::Ripened::DAchievementStore;
using ripen::app::AchievementInspector;
using ripen::app::StoreInspector;

class AchievementInspectorTest : public ::testing::Test {
 protected:
  // Declared before prefs_, which refers to it: members are destroyed in reverse order, so the
  // binding ends before the store does.
  std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs_{*store_};
};

TEST_F(AchievementInspectorTest, EveryLevelIsOneLineAndAnUnusableTrackSaysWhatTheGameMakesOfIt) {
  auto tracks = DAchievementCatalogue::tracks();
  tracks[1][0]->isUnlocked = true;
  // 21 lies between the limits of the two levels, above 19 and below 99, which matches the first
  // being unlocked and the second locked.
  tracks[1][0]->conditions[0].value = 21;
  tracks[1][1]->conditions[0].value = 21;
  ASSERT_TRUE(DAchievementStore::write(tracks));
  // Overwrites two tracks after the catalogue's tracks are stored, because a later write could
  // replace the damaged values.
  engine::PlayerPrefs::SetString("achievements4", "%%%");
  engine::PlayerPrefs::SetString("achievements5", "");

  const std::string out = StoreInspector::describeAll();
  for (const std::string& expected : {
           std::string("achievement tracks: stored\nachievements0:\n"),
           "achievements1:\n  Dots lvl 1 \"Ripen 20 dots\" [" + *tracks[1][0]->googlePlayID +
               "] unlocked, not synced: one 21 > 19 (from 0, APPLICATION)\n  Dots lvl 2 \"Ripen 100 dots\" [" +
               *tracks[1][1]->googlePlayID + "] locked, not synced: one 21 > 99 (from 0, APPLICATION)\n",
           std::string("achievements4: unreadable (not Base64; the game rebuilds the track from the catalogue)\n"),
           std::string("achievements5: empty\n"),
       }) {
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
  }
}

TEST_F(AchievementInspectorTest, AKeptAsideTrackIsShownAsATrack) {
  const std::string text = DAchievementStore::encode(DAchievementCatalogue::track(8));
  const std::string out = StoreInspector::describeKept({{"achievements8", "2026-12-24T11:40:00Z", "2 achievements instead of 3", text}});
  EXPECT_NE(out.find("achievements8, kept 2026-12-24T11:40:00Z (2 achievements instead of 3):\n  Rotate lvl 1 "),
            std::string::npos)
      << out;
  // Even a track that decodes well must be followed by its stored text, unchanged.
  EXPECT_NE(out.find("  stored text: " + text + "\n"), std::string::npos);
}

TEST(AchievementInspector, OnlyTheTrackKeysAreTrackKeys) {
  EXPECT_EQ(AchievementInspector::trackOfKey("achievements0"), 0u);
  EXPECT_EQ(AchievementInspector::trackOfKey("achievements10"), 10u);
  // An index past 10, a leading zero, a missing or negative index, another key and trailing text
  // must all give no index.
  for (const char* other : {"achievements11", "achievements04", "achievements", "achievements-1", "settings", "achievements1x"}) {
    EXPECT_FALSE(AchievementInspector::trackOfKey(other)) << other;
  }
}

}  // namespace
