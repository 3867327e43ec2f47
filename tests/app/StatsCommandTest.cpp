#include "app/stats/StatsCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "foundation/SecurePlayerPrefs.h"
#include "model/GameModel.h"
#include "model/PlayerStatistics.h"
#include "platform/BuildSettings.h"
#include "tests/support/TempFolder.h"

namespace {

using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GamePiece;
using Quillmoor::Ripened::GameStats;
using Quillmoor::Ripened::PlayerStatistics;
using Quillmoor::Ripened::SecurePlayerPrefs;

struct Report {
  int code;
  std::string out;
  std::string err;
};

Report stats(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = ripen::app::runStats(args, out, err);
  return {code, out.str(), err.str()};
}

// Stores `value` as the lifetime record of the folder's store.
void storeRecord(const TempFolder& folder, const std::string& value) {
  auto store = engine::PreferenceStore::open(folder / "ripen.db");
  engine::PlayerPrefs::Scope bound(*store);
  SecurePlayerPrefs::SetString(GameModel::LIFETIME_KEY, value, platform::BuildSettings::statePassword());
  ASSERT_TRUE(SecurePlayerPrefs::Save());
}

// Three games of 10, 30 and 20 points, the last with a drop taken back, 3725 seconds, the best
// ending on a board with an "E" and a 2.
std::string threeGames() {
  PlayerStatistics statistics;
  GameBoard best(5);
  best.setPiece(0, 0, std::make_shared<GamePiece>(GamePiece::E));
  best.setPiece(4, 4, std::make_shared<GamePiece>(2));
  for (const int score : {10, 30, 20}) {
    GameStats game;
    game.score = score;
    game.mergeCounts[0] = 3;
    game.maxCombo = score / 10;
    statistics.addGame(game, score == 30 ? best : GameBoard(5), score == 20);
  }
  statistics.addSecondsPlayed(3725);
  return SecurePlayerPrefs::stringify(statistics.toNrbf());
}

TEST(StatsCommand, PrintsTheFiguresAsText) {
  const TempFolder folder;
  storeRecord(folder, threeGames());
  const Report report = stats({"--data-dir", folder.path().string()});
  ASSERT_EQ(report.code, 0) << report.err;
  const std::string expected =
      "games played          3\n"
      "games with take-backs 1\n"
      "best score            30\n"
      "average score         20.0\n"
      "median score          20.0\n"
      "moves                 0\n"
      "tiles merged          1:9 2:0 3:0 4:0 5:0 6:0 E:0\n"
      "explosions            0\n"
      "longest combo         3\n"
      "coins won             18\n"
      "time played           1:02:05 (3725 s)\n"
      "last scores           10 30 20\n"
      "best game\n"
      "  E....\n  .....\n  .....\n  .....\n  ....2\n";
  EXPECT_EQ(report.out.substr(report.out.find('\n') + 1), expected) << report.out;
}

TEST(StatsCommand, PrintsTheSameFiguresAsJson) {
  const TempFolder folder;
  storeRecord(folder, threeGames());
  const Report report = stats({"--json", "--data-dir", folder.path().string()});
  ASSERT_EQ(report.code, 0) << report.err;
  const auto document = nlohmann::json::parse(report.out);
  EXPECT_EQ(document["gamesPlayed"], 3);
  EXPECT_EQ(document["gamesWithTakeBacks"], 1);
  EXPECT_EQ(document["medianScore"], 20.0);
  EXPECT_EQ(document["tilesMerged"]["1"], 9);
  EXPECT_EQ(document["secondsPlayed"], 3725);
  EXPECT_EQ(document["lastScores"], nlohmann::json::array({10, 30, 20}));
  EXPECT_EQ(document["bestBoard"][0], "E....");
}

TEST(StatsCommand, AFolderWithoutGamesShowsNone) {
  const TempFolder folder;
  for (const bool withStore : {false, true}) {
    SCOPED_TRACE(withStore);
    if (withStore) {
      auto store = engine::PreferenceStore::open(folder / "ripen.db");
    }
    const Report report = stats({"--json", "--data-dir", folder.path().string()});
    ASSERT_EQ(report.code, 0) << report.err;
    const auto document = nlohmann::json::parse(report.out);
    EXPECT_EQ(document["gamesPlayed"], 0);
    EXPECT_EQ(document["gamesWithTakeBacks"], 0);
    EXPECT_TRUE(document["medianScore"].is_null());
    EXPECT_TRUE(document["bestBoard"].is_null());
  }
}

TEST(StatsCommand, AnUnreadableRecordIsReportedAndLeftAsItIs) {
  const TempFolder folder;
  storeRecord(folder, "garbage");
  const Report report = stats({"--data-dir", folder.path().string()});
  EXPECT_EQ(report.code, 1);
  EXPECT_NE(report.err.find("the stored statistics (_playerStatistics) cannot be read"), std::string::npos) << report.err;
  EXPECT_NE(report.out.find("games played          0\n"), std::string::npos) << report.out;
  auto store = engine::PreferenceStore::open(folder / "ripen.db");
  EXPECT_TRUE(store->keptAside().empty()) << "the command only reads";
}

TEST(StatsCommand, TheStorePathIsPrintedEscaped) {
  const TempFolder folder;
  const auto odd = folder / "a\x1b[2Jb";
  const Report report = stats({"--data-dir", odd.string()});
  ASSERT_EQ(report.code, 0) << report.err;
  EXPECT_EQ(report.out.find('\x1b'), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("a\\x1b[2Jb"), std::string::npos) << report.out;
}

TEST(StatsCommand, AWrongCommandLineIsRefused) {
  EXPECT_EQ(stats({"--bogus"}).code, 2);
  EXPECT_EQ(stats({"--data-dir"}).code, 2);
  EXPECT_EQ(stats({"--help"}).code, 0);
}

}  // namespace
