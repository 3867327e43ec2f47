#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/InstallLayout.h"

namespace {

struct ProgramCase {
  const char* program;
  std::optional<std::string> assets;
};

TEST(InstallLayoutTest, OnlyAProgramInTheInstallsBinFolderReadsTheAssetsOfItsPrefix) {
  const platform::InstallLayout layout("bin", "../share/ripen");
  const ProgramCase cases[] = {
      {"/usr/local/bin/ripen", "/usr/local/share/ripen"},
      {"/tmp/prefix with blanks/bin/ripen", "/tmp/prefix with blanks/share/ripen"},
      {"/bin/ripen", "/share/ripen"},
      // The build tree's program and the test programs keep the build setting.
      {"/work/ripen/build/default/app/ripen", std::nullopt},
      {"/work/ripen/build/default/tests/tests_platform", std::nullopt},
      {"/opt/binaries/ripen", std::nullopt},
      // Where the system does not tell the program's file.
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto found = layout.assetFolderOf(c.program);
    if (c.assets) {
      ASSERT_TRUE(found) << c.program;
      EXPECT_EQ(*found, std::filesystem::path(*c.assets)) << c.program;
    } else {
      EXPECT_FALSE(found) << c.program << " -> " << found.value_or("");
    }
  }
}

TEST(InstallLayoutTest, AnAbsoluteDataFolderIsReachedFromAnyBinFolder) {
  // CMAKE_INSTALL_BINDIR=games with CMAKE_INSTALL_DATADIR=/usr/share on the prefix /usr.
  const platform::InstallLayout layout("games", "../share/games/ripen");
  EXPECT_EQ(layout.assetFolderOf("/usr/games/ripen"), std::filesystem::path("/usr/share/games/ripen"));
  EXPECT_FALSE(layout.assetFolderOf("/usr/bin/ripen"));
}

TEST(InstallLayoutTest, TheRunningProgramIsThisTestProgram) {
  const std::filesystem::path program = platform::InstallLayout::runningProgram();
  EXPECT_TRUE(program.is_absolute()) << program;
  EXPECT_TRUE(std::filesystem::is_regular_file(program)) << program;
}

}  // namespace
