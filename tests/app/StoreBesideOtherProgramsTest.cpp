#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/DataFolderStores.h"
#include "app/session/ServiceBindings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// The game's stores stay open in this process while other programs open the same store in
// their own and close it again. The last program to close a store deletes its write-ahead log
// when it can lock the whole file, so the game's connections must hold their locks throughout;
// else the game goes on committing into a deleted log and loses it all at the next crash.
class StoreBesideOtherProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* ripen = std::getenv("RIPEN_PROGRAM");
    ASSERT_TRUE(ripen && *ripen) << "RIPEN_PROGRAM names the ripen program (set by CTest)";
    ripen_ = ripen;
    ASSERT_EQ(platform::ProgramRun::run({"sqlite3", "-version"}, 10s), 0)
        << "the sqlite3 program is needed (scripts/install-deps installs it)";
    std::ofstream(dir / "frames.script") << "frames 2\n";
  }

  std::filesystem::path store() const { return dir / "ripen.db"; }

  // What another process reads under `key` now: a copy made by sqlite3, read here.
  std::string readElsewhere(const std::string& key) const {
    std::filesystem::remove(dir / "check.db");
    if (platform::ProgramRun::run({"sqlite3", store().string(), ".backup " + (dir / "check.db").string()}, 10s) != 0) {
      return "(sqlite3 failed)";
    }
    std::optional<engine::StoreFailure> failure;
    const auto copy = engine::PreferenceStore::openReadOnly(dir / "check.db", failure);
    return copy ? copy->GetString(key, "(absent)") : "(" + failure->message() + ")";
  }

  TempFolder dir;
  std::string ripen_;
};

TEST_F(StoreBesideOtherProgramsTest, TheRunningGameKeepsItsLogWhileOthersOpenAndCloseTheStore) {
  const ripen::app::DataFolderStores stores{platform::DataFolder(dir.path()), nullptr};
  const ripen::app::ServiceBindings services(dir.path());
  ASSERT_EQ(stores.whyNotKept(), "");
  const struct {
    const char* name;
    std::vector<std::string> arguments;
  } others[] = {
      {"sqlite3 .backup", {"sqlite3", store().string(), ".backup " + (dir / "backup.db").string()}},
      {"ripen inspect", {ripen_, "inspect", "--data-dir", dir.path().string()}},
      {"a second start", {ripen_, "run", "--headless", "--script", (dir / "frames.script").string(), "--data-dir",
                          dir.path().string()}},
  };
  int round = 0;
  for (const auto& other : others) {
    SCOPED_TRACE(other.name);
    const std::string before = "before " + std::to_string(++round);
    engine::PlayerPrefs::SetString("round", before);
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    ASSERT_TRUE(platform::ProgramRun::run(other.arguments, 60s).has_value()) << "it did not run to its end";
    EXPECT_TRUE(std::filesystem::exists(dir / "ripen.db-wal"));
    EXPECT_TRUE(std::filesystem::exists(dir / "ripen.db-shm"));
    const std::string after = "after " + std::to_string(round);
    engine::PlayerPrefs::SetString("round", after);
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    EXPECT_EQ(readElsewhere("round"), after) << "the game committed into a log that no other process can see";
  }
}

}  // namespace
