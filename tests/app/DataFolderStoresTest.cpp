#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/DataFolderStores.h"
#include "app/RunCommand.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/CurrencyStorage.h"
#include "services/RipenedStore.h"
#include "tests/support/DamagedPage.h"
#include "tests/support/FullDiskVfs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnusableDataFolders.h"

namespace {

using ripen::app::DataFolderStores;

constexpr const char* kWarning = "warning: This game's progress will not be kept: ";

// Keeps only the lines that start with the progress warning, so other log output does not affect
// the counts.
std::vector<std::string> warningsIn(const engine::Debug::Capture& log) {
  std::vector<std::string> warnings;
  std::copy_if(log.lines().begin(), log.lines().end(), std::back_inserter(warnings),
               [](const std::string& line) { return line.starts_with(kWarning); });
  return warnings;
}

// The folder's stores, as a front end binds them once it holds the folder.
std::unique_ptr<DataFolderStores> storesOf(const std::filesystem::path& dir) {
  const platform::DataFolder folder(dir);
  std::string error;
  auto lock = platform::DataFolderLock::acquire(folder, error);
  EXPECT_TRUE(lock) << error;
  return std::make_unique<DataFolderStores>(folder, std::move(lock));
}

// Results are not checked here. sqlite3_open creates the file when it does not exist, which lets a
// case start from an empty folder.
void runSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

TEST(DataFolderStores, AStoreThatCannotKeepTheProgressIsNamedInOneWarningAndItsReasonStaysReachable) {
  std::vector<UnusableDataFolder> cases = unusableDataFolders();
  cases.push_back({"a coins table of another shape",
                   [](const TempFolder& dir) {
                     runSql(dir / "ripen.db", "CREATE TABLE coins (id, amount);");
                     return dir.path();
                   },
                   "ripen.db is not a coin store: its tables have another shape"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::filesystem::path dataDir = c.prepare(dir);
    engine::Debug::Capture log;
    const auto stores = storesOf(dataDir);
    const std::vector<std::string> warnings = warningsIn(log);
    ASSERT_EQ(warnings.size(), 1u) << "one line, whichever stores cannot keep it";
    EXPECT_EQ(warnings.front(), kWarning + stores->whyNotKept() + ".");
    EXPECT_NE(stores->whyNotKept().find(c.why), std::string::npos) << stores->whyNotKept();
    const std::string prefsReason = engine::PlayerPrefs::WhyNotKept();
    EXPECT_TRUE(prefsReason.empty() || prefsReason == stores->whyNotKept()) << prefsReason;
    EXPECT_FALSE(platform::CurrencyStorage::current().give(Quillmoor::Ripened::RipenedStore::RIPENED_COIN_ID, 1));
  }
}

TEST(DataFolderStores, ASoundFolderIsBoundWithoutAWarning) {
  TempFolder dir;
  engine::Debug::Capture log;
  const auto stores = storesOf(dir.path());
  EXPECT_TRUE(warningsIn(log).empty());
  EXPECT_EQ(stores->whyNotKept(), "");
  EXPECT_EQ(engine::PlayerPrefs::current().location(), (dir / "ripen.db").string());
  ASSERT_TRUE(platform::CurrencyStorage::current().initialize(Quillmoor::Ripened::RipenedStore()));
  EXPECT_TRUE(platform::CurrencyStorage::current().give(Quillmoor::Ripened::RipenedStore::RIPENED_COIN_ID, 1));
}

TEST(DataFolderStores, AFullDiskAtTheStartShowsTheStoredProgressAndSaysWhyItIsNotKept) {
  using Quillmoor::Ripened::RipenedStore;
  TempFolder dir;
  {
    const auto stores = storesOf(dir.path());
    engine::PlayerPrefs::SetString("_currentState", "high score 4200");
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    ASSERT_TRUE(platform::CurrencyStorage::current().initialize(RipenedStore()));
    ASSERT_TRUE(platform::CurrencyStorage::current().give(RipenedStore::RIPENED_COIN_ID, 730));
  }
  const FullDiskVfs full;
  engine::Debug::Capture log;
  const auto stores = storesOf(dir.path());
  EXPECT_EQ(warningsIn(log), std::vector<std::string>{kWarning + stores->whyNotKept() + "."});
  EXPECT_NE(stores->whyNotKept().find("the disk holding " + (dir / "ripen.db").string() + " is full"), std::string::npos)
      << stores->whyNotKept();
  EXPECT_EQ(engine::PlayerPrefs::GetString("_currentState"), "high score 4200");
  ASSERT_TRUE(platform::CurrencyStorage::current().initialize(RipenedStore()));
  EXPECT_EQ(platform::CurrencyStorage::current().getBalance(RipenedStore::RIPENED_COIN_ID), 730);
  EXPECT_FALSE(platform::CurrencyStorage::current().give(RipenedStore::RIPENED_COIN_ID, 1));
}

TEST(DataFolderStores, TheHeadlessRunnerWarnsAtStart) {
  TempFolder dir;
  // A single byte is enough to make a file that is not a database.
  std::ofstream(dir / "ripen.db") << 'x';
  std::ofstream(dir / "script.txt") << "frames 1\n";
  engine::Debug::Capture log;
  testing::internal::CaptureStdout();
  // The run still ends with 0: lost progress is a warning, not a reason to stop the game.
  EXPECT_EQ(ripen::app::runHeadless({"--headless", "--script", (dir / "script.txt").string(), "--data-dir",
                                     dir.path().string()}),
            0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(warningsIn(log), std::vector<std::string>{std::string(kWarning) + (dir / "ripen.db").string() +
                                                      " is damaged (it is not a database)."});
}

}  // namespace
