#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "tests/content/PlaySceneFixture.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

// The play scene on a store that refuses every commit: the settings that are not stored at a
// pause are reported once, by the settings store, with the key and the cause.
TEST_F(PlaySceneFixture, SettingsThatAreNotStoredAreLoggedOnce) {
  TempFolder dir;
  std::ofstream(dir / "ripen.db") << 'x';
  engine::Debug::Capture log;
  const auto refusing = engine::PreferenceStore::open(dir / "ripen.db");
  engine::PlayerPrefs::Scope bound(*refusing);
  engine_->applicationPause(true);
  const auto aboutTheSettings = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
    return line.find("settings") != std::string::npos && line.find("not") != std::string::npos;
  });
  EXPECT_EQ(aboutTheSettings, 1);
  EXPECT_TRUE(log.contains("error: SettingsStore: the settings (settings) were not stored: " +
                           (dir / "ripen.db").string() + " is damaged (it is not a database)"));
}

}  // namespace
