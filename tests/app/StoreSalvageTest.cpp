#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/DataFolderStores.h"
#include "app/RunCommand.h"
#include "engine/log/Debug.h"
#include "tests/support/DamagedPage.h"
#include "tests/support/TempFolder.h"

namespace {

using ripen::app::DataFolderStores;

// The progress the game keeps in the store file: the preference records and the coins.
struct Progress {
  std::map<std::string, std::string> prefs;
  std::map<std::string, std::string> coins;

  static Progress in(const std::filesystem::path& file) {
    return {rowsOf(file, "prefs", "key", "value"), rowsOf(file, "coins", "item_id", "balance")};
  }

  // The rows the game could still look up in a damaged `file`, as it would read them there (a
  // damaged page inside a long value is found only by the record's own check).
  Progress readableIn(const std::filesystem::path& file) const {
    Progress readable;
    for (const auto& [key, value] : prefs) readable.prefs.merge(rowsOf(file, "prefs", "key", "value", key));
    for (const auto& [key, value] : coins) readable.coins.merge(rowsOf(file, "coins", "item_id", "balance", key));
    return readable;
  }

  bool sameKeys(const Progress& other) const {
    const auto keys = [](const std::map<std::string, std::string>& rows) {
      std::vector<std::string> names;
      for (const auto& [key, value] : rows) names.push_back(key);
      return names;
    };
    return keys(prefs) == keys(other.prefs) && keys(coins) == keys(other.coins);
  }
};

// Every row of `part` is in `whole` with the same value.
bool within(const std::map<std::string, std::string>& part, const std::map<std::string, std::string>& whole) {
  return std::all_of(part.begin(), part.end(), [&](const auto& row) {
    const auto found = whole.find(row.first);
    return found != whole.end() && found->second == row.second;
  });
}

// A store the game made (the tutorial and a whole game by the greedy bot: records, achievement
// tracks, coins, analytics events) with each of its pages zeroed in turn: the progress is kept
// whenever its own rows can be read, and the player is told when some could not.
TEST(StoreSalvage, EachPageOfARealStoreZeroedInTurnKeepsEveryReadableRowOfTheProgress) {
  TempFolder played;
  const std::string script = std::string(std::getenv("RIPEN_TEST_SOURCE_DIR")) + "/tests/e2e/bot-game.script";
  {
    engine::Debug::Capture quiet;
    testing::internal::CaptureStdout();
    ASSERT_EQ(ripen::app::runHeadless({"--headless", "--script", script, "--scene", "main_scene", "--seed", "7",
                                       "--data-dir", played.path().string()}),
              0);
    testing::internal::GetCapturedStdout();
  }
  const std::filesystem::path pristine = played / "ripen.db";
  const Progress stored = Progress::in(pristine);
  ASSERT_GE(stored.prefs.size(), 12u);
  ASSERT_EQ(stored.coins.size(), 1u);
  const auto pages = static_cast<int>(std::filesystem::file_size(pristine) / pageSizeOf(pristine));
  ASSERT_GE(pages, 30);
  const std::vector<int> tableList = pagesOf(pristine, "sqlite_schema");

  int salvaged = 0;
  int salvagedWithAllProgress = 0;
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    TempFolder dir;
    std::filesystem::copy_file(pristine, dir / "ripen.db");
    damagePage(dir / "ripen.db", page, '\0');
    const Progress readable = stored.readableIn(dir / "ripen.db");
    engine::Debug::Capture log;
    std::string whyNotKept;
    {
      const DataFolderStores stores{platform::DataFolder(dir.path()), nullptr};
      whyNotKept = stores.whyNotKept();
    }
    if (page == 1) {
      EXPECT_NE(whyNotKept.find("is damaged (it is not a database)"), std::string::npos)
          << "without its header the file may be anything, and is left alone: " << whyNotKept;
      continue;
    }
    if (std::find(tableList.begin(), tableList.end(), page) != tableList.end()) {
      EXPECT_NE(whyNotKept.find("is damaged"), std::string::npos)
          << "without its list of tables nothing of the file can be read, and it is left alone: " << whyNotKept;
      EXPECT_TRUE(std::filesystem::file_size(dir / "ripen.db") == std::filesystem::file_size(pristine));
      continue;
    }
    EXPECT_EQ(whyNotKept, "") << "the progress is kept from now on";
    const Progress kept = Progress::in(dir / "ripen.db");
    EXPECT_TRUE(within(readable.prefs, kept.prefs)) << "a readable record was lost";
    EXPECT_TRUE(within(readable.coins, kept.coins)) << "a readable balance was lost";
    const bool allKept = kept.sameKeys(stored);
    const bool told = log.contains("warning: " + (dir / "ripen.db").string() + " was damaged");
    const bool toldLost = log.contains("could not be read and start afresh (the damaged file is kept as ");
    EXPECT_EQ(toldLost, told && !allKept) << "the player is told exactly when progress was lost";
    EXPECT_TRUE(told || allKept) << "progress lost silently";
    salvaged += told;
    salvagedWithAllProgress += told && allKept;
  }
  EXPECT_GE(salvaged, 10) << "most pages of a store hold rows";
  EXPECT_GE(salvagedWithAllProgress, 1) << "pages of analytics only";
}

}  // namespace
