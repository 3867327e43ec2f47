#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/log/Debug.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/DataFolderLock.h"
#include "platform/LocalCurrencyStorage.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::DataFolder;
using platform::DataFolderLock;

// Whether a second game on the folder is refused now, with a message that names the folder.
bool refused(const DataFolder& folder) {
  std::string error;
  const auto second = DataFolderLock::acquire(folder, error);
  if (second) return false;
  EXPECT_NE(error.find("the data folder " + folder.path().string() + " is in use by another game"), std::string::npos)
      << error;
  return true;
}

// The lock keeps the folder while the game's stores open, write and close ripen.db: SQLite's
// own locks and every close of that file leave it alone.
TEST(DataFolderLock, HoldsTheFolderWhateverTheStoresDoAndLetsGoWithTheObject) {
  TempFolder dir;
  const DataFolder folder(dir.path());
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"nothing", [] {}},
      {"a store opened, written and closed",
       [&] {
         auto store = engine::PreferenceStore::open(folder.storeFile());
         store->SetInt("k", 1);
         ASSERT_TRUE(store->Save());
       }},
      {"a coin storage opened and closed", [&] { platform::LocalCurrencyStorage::open(folder.storeFile()); }},
      {"ripen.db opened and closed outside SQLite", [&] { std::ifstream(folder.storeFile()).get(); }},
  };
  std::string error;
  auto held = DataFolderLock::acquire(folder, error);
  ASSERT_TRUE(held) << error;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run();
    EXPECT_TRUE(refused(folder));
  }
  held.reset();
  EXPECT_TRUE(DataFolderLock::acquire(folder, error)) << "free again once the game has gone";
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / DataFolderLock::kFileName));
}

// A lock file that cannot be written still locks; where none can be made the game goes ahead
// with a warning (its stores cannot be written there either).
TEST(DataFolderLock, AReadOnlyFolderLocksThroughAnExistingLockFileAndOtherwiseWarns) {
  ScratchMount disk(1 << 20);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs here: " << disk.why();
  const DataFolder withLockFile(disk / "with");
  const DataFolder without(disk / "without");
  std::filesystem::create_directories(withLockFile.path());
  std::filesystem::create_directories(without.path());
  std::ofstream(withLockFile.path() / DataFolderLock::kFileName).put('\n');
  ASSERT_TRUE(disk.setReadOnly(true));

  std::string error;
  const auto held = DataFolderLock::acquire(withLockFile, error);
  ASSERT_TRUE(held) << error;
  EXPECT_TRUE(refused(withLockFile));

  engine::Debug::Capture log;
  EXPECT_TRUE(DataFolderLock::acquire(without, error));
  EXPECT_TRUE(DataFolderLock::acquire(without, error));
  EXPECT_TRUE(log.contains("warning: DataFolderLock: cannot lock " + (without.path() / "ripen.lock").string() +
                           " (Read-only file system); a second game on this data folder is not kept out"))
      << (log.lines().empty() ? "" : log.lines().front());
}

}  // namespace
