#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "achievements/DAchievementCatalogue.h"
#include "achievements/DAchievementStore.h"
#include "app/inspect/AchievementInspector.h"
#include "app/inspect/CoinInspector.h"
#include "app/inspect/StoreInspector.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

using Quillmoor::Ripened::DAchievementCatalogue;
using Quillmoor::Ripened::DAchievementStore;
using ripen::app::AchievementInspector;
using ripen::app::CoinInspector;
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

// A control character other than the line ends: what lets a stored text drive the terminal.
bool hasRawControl(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c != '\n' && static_cast<unsigned char>(c) < 0x20; });
}

// Stored texts come from a file anyone may have written: every one that inspect and
// `dump records` print is escaped, so that neither an escape sequence nor a line end of its own
// reaches the terminal.
TEST_F(AchievementInspectorTest, StoredTextsArePrintedEscaped) {
  const std::string hostile = "\x1b]2;owned\x07\x1b[2J\nfake: line";
  const std::string shown = "\\x1b]2;owned\\x07\\x1b[2J\\x0afake: line";
  auto tracks = DAchievementCatalogue::tracks();
  tracks[1][0]->name = hostile;
  tracks[1][0]->description = hostile;
  tracks[1][0]->googlePlayID = hostile;
  tracks[1][0]->conditions[0].prop = hostile;
  ASSERT_TRUE(DAchievementStore::write(tracks));
  const engine::PreferenceStore::KeptValue kept{"key" + hostile, "when" + hostile, "why" + hostile, hostile};
  const std::string outputs[] = {
      StoreInspector::describeAll(),
      StoreInspector::describeKept({kept}),
      StoreInspector::describeKept({{"achievements3", kept.keptAt, kept.reason, kept.value}}),
      CoinInspector::describe({CoinInspector::Reading::State::Damaged, 0, hostile}),
  };
  for (const std::string& out : outputs) {
    EXPECT_FALSE(hasRawControl(out)) << out;
    EXPECT_EQ(out.find("\nfake: line"), std::string::npos) << out;
  }
  EXPECT_NE(outputs[0].find("  " + shown + " \"" + shown + "\" [" + shown + "] locked, not synced: " + shown + " 0 >"),
            std::string::npos)
      << outputs[0];
  EXPECT_NE(outputs[1].find("key" + shown + ", kept when" + shown + " (why" + shown + "): not a record this build knows\n"
                            "  stored text: " + shown + "\n"),
            std::string::npos)
      << outputs[1];
  EXPECT_NE(outputs[2].find("achievements3, kept when" + shown), std::string::npos) << outputs[2];
  EXPECT_NE(outputs[3].find("\"" + shown + "\""), std::string::npos) << outputs[3];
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
