/*
 * Checks how the data folder is chosen and opened. A folder given on the command line wins over
 * XDG_DATA_HOME, which wins over HOME; open then creates the folder, and the store file in it is
 * ripen.db.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log/Debug.h"
#include "platform/DataFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/platform/EnvironmentGuard.h"

namespace {

using platform::DataFolder;

TEST(DataFolderTest, OverrideThenXdgDataHomeThenHome) {
  const struct {
    const char* name;
    std::optional<std::filesystem::path> overrideDir;
    std::optional<std::string> xdgDataHome;
    std::filesystem::path expected;
  } cases[] = {
      {"override wins", "/tmp/given", "/xdg", "/tmp/given"},
      {"XDG_DATA_HOME", std::nullopt, "/xdg", "/xdg/ripen"},
      {"relative XDG_DATA_HOME is ignored", std::nullopt, "relative/data", "/home/player/.local/share/ripen"},
      {"empty XDG_DATA_HOME is ignored", std::nullopt, "", "/home/player/.local/share/ripen"},
      {"no XDG_DATA_HOME", std::nullopt, std::nullopt, "/home/player/.local/share/ripen"},
  };
  for (const auto& test : cases) {
    // Both variables are set or unset in each case, so the result does not depend on the user
    // running the test.
    EnvironmentGuard environment;
    environment.set("HOME", "/home/player");
    environment.set("XDG_DATA_HOME", test.xdgDataHome);
    EXPECT_EQ(DataFolder::resolve(test.overrideDir), test.expected) << test.name;
  }
}

TEST(DataFolderTest, OverrideFromTheCommandLine) {
  using Arguments = std::vector<std::string>;
  EXPECT_EQ(DataFolder::overrideFromArguments(Arguments{"run", "--data-dir", "/d", "--headless"}), "/d");
  EXPECT_EQ(DataFolder::overrideFromArguments(Arguments{"--data-dir=/e"}), "/e");
  // A flag without a value gives no override, and neither does an empty value after the equals
  // sign. The name has to match in full: --data-directory merely begins like it.
  EXPECT_EQ(DataFolder::overrideFromArguments(Arguments{"--data-dir"}), std::nullopt);
  EXPECT_EQ(DataFolder::overrideFromArguments(Arguments{"--data-dir="}), std::nullopt);
  EXPECT_EQ(DataFolder::overrideFromArguments(Arguments{"--data-directory", "/f"}), std::nullopt);
  EXPECT_EQ(DataFolder::overrideFromArguments(Arguments{"text"}), std::nullopt);
}

TEST(DataFolderTest, OpenCreatesTheFolderAndNamesTheStoreFile) {
  TempFolder temp;
  // Two levels are missing here, so open must create the parent as well.
  const auto root = temp / "nested" / "ripen";
  const DataFolder folder = DataFolder::open(root);
  EXPECT_TRUE(std::filesystem::is_directory(root));
  EXPECT_EQ(folder.storeFile(), root / "ripen.db");
}

TEST(DataFolderTest, AFolderThatCannotBeCreatedIsLogged) {
  TempFolder temp;
  // The temporary stream is closed at the end of this statement, leaving a plain file where a
  // parent folder is needed. Creation then fails whatever rights the user has.
  std::ofstream(temp / "file") << "in the way";
  engine::Debug::Capture log;
  EXPECT_FALSE(DataFolder(temp / "file" / "ripen").ensureExists());
  EXPECT_TRUE(log.contains("DataFolder: cannot create"));
}

}  // namespace
