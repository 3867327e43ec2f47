#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "achievements/DAchievementCatalogue.h"
#include "achievements/DAchievementStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/DataFolder.h"
#include "platform/LocalCurrencyStorage.h"
#include "services/RipenedStore.h"
#include "tests/e2e/CheckedInRun.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"

namespace {

using Quillmoor::Ripened::DAchievementCatalogue;
using Quillmoor::Ripened::DAchievementStore;
using Quillmoor::Ripened::RipenedStore;

// A player's earlier progress in the data folder: 17 dots merged, 19 pieces recycled, 300 coins.
void storeEarlierProgress(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = platform::DataFolder(dataDir).storeFile();
  auto store = engine::PreferenceStore::open(file);
  engine::PlayerPrefs::Scope prefs(*store);
  auto tracks = DAchievementCatalogue::tracks();
  tracks[1][0]->conditions[0].value = 17;
  tracks[9][0]->conditions[0].value = 19;
  ASSERT_TRUE(DAchievementStore::write(tracks));
  auto coins = platform::LocalCurrencyStorage::open(file);
  ASSERT_TRUE(coins->initialize(RipenedStore()));
  ASSERT_TRUE(coins->give(RipenedStore::RIPENED_COIN_ID, 300));
}

// The two scripts and their outputs are checked in.
// RIPEN_UPDATE_EXPECTED=1 checks in the new dumps after an intended change (ScriptFiles.h).
TEST(AchievementsScriptTest, PlayUnlocksLevelsOfThreeTracksAndTheNextStartReadsThemBack) {
  TempFolder data;
  storeEarlierProgress(data.path());
  expectCheckedIn("achievements.expected", runCheckedInScript(data.path(), "achievements.script"));
  expectCheckedIn("achievements-restart.expected", runCheckedInScript(data.path(), "achievements-restart.script"));
}

}  // namespace
