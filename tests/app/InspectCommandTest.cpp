#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/inspect/InspectCommand.h"
#include "app/text/TextCommand.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "foundation/SecurePlayerPrefs.h"
#include "model/GameInProgress.h"
#include "model/GameModel.h"
#include "model/GameState.h"
#include "platform/BuildSettings.h"
#include "platform/LocalCurrencyStorage.h"
#include "services/RipenedStore.h"
#include "tests/support/DamagedPage.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnusableDataFolders.h"

namespace {

using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameInProgress;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GamePiece;
using Quillmoor::Ripened::GameState;
using Quillmoor::Ripened::GameStats;
using Quillmoor::Ripened::GameTutorial;
using Quillmoor::Ripened::SecurePlayerPrefs;

struct Report {
  int code;
  std::string out;
  std::string err;
};

// Runs the command in this process with string streams in place of the console, so output and
// errors can be checked apart.
Report inspect(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = ripen::app::runInspect(args, out, err);
  return {code, out.str(), err.str()};
}

// Read in binary mode, so that a comparison before and after covers every byte of the database.
std::string fileContents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> dataDirArgs(const std::filesystem::path& dir) { return {"--data-dir", dir.string()}; }

// A data folder after one tutorial move and the end of the input: every record stored.
void playOneMove(const TempFolder& dir) {
  // One move, then the input ends, which the game must treat as a normal finish with status 0.
  // Reaching the end is what gets the records stored.
  std::istringstream in("3 3\n");
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(ripen::app::runText(dataDirArgs(dir.path()), in, out, err, false, false), 0) << err.str();
}

// Opens the store on disk, binds it as the current preferences, runs the change and saves it. The
// binding is destroyed before the store, and both are gone on return, so the next reader sees the
// saved file.
void changeStore(const TempFolder& dir, const std::function<void()>& change) {
  auto store = engine::PreferenceStore::open(dir / "ripen.db");
  engine::PlayerPrefs::Scope bound(*store);
  change();
  // Without a successful save the change would exist only in memory, and the test would then
  // inspect the unaltered file.
  ASSERT_TRUE(engine::PlayerPrefs::Save());
}

TEST(InspectCommand, PrintsEveryStoredRecordAsText) {
  TempFolder dir;
  playOneMove(dir);
  const Report report = inspect(dataDirArgs(dir.path()));
  ASSERT_EQ(report.code, 0) << report.err;
  // One heading and a few fields from different records. The tutorial step and the move count are
  // both 1 because exactly one move was played.
  for (const char* expected : {"settings:\n  Quillmoor.Ripened.GameSettings #1\n", "    hasSound = true\n",
                               "_currentState:\n  Quillmoor.Ripened.GameState #1\n", "    highScore = 0\n",
                               "      tutorialStep = 1\n", "_currentStats:\n  Quillmoor.Ripened.GameStats #1\n",
                               "_currentGame:\n  Quillmoor.Ripened.GameInProgress #1\n", "    nextBoardQuarterTurns = 0\n",
                               "    moveCount = 1\n", "_currentGameMove0:\n  Quillmoor.Ripened.GameMove #1\n"}) {
    EXPECT_NE(report.out.find(expected), std::string::npos) << expected << "\n" << report.out;
  }
  // The report shows decrypted records, but the password used to read them must not appear in it.
  EXPECT_EQ(report.out.find(platform::BuildSettings::statePassword()), std::string::npos);
}

// One damaged record is reported by name; the others are still printed.
TEST(InspectCommand, ReportsAnUnreadableRecordByName) {
  // Captured by reference in the cases below, so it has to outlive them.
  const std::string password = platform::BuildSettings::statePassword();
  struct Case {
    const char* what;
    std::function<void()> damage;
    // A fragment of the expected output. It may stop in the middle of a line where the rest is a
    // detail that this test does not pin down.
    std::string report;
  };
  const std::vector<Case> cases = {
      {"wrong password",
       [&] { SecurePlayerPrefs::SetObject("_currentState", GameState().toNrbf(), "not-" + password); },
       "_currentState: unreadable (wrong password or damaged)\n"},
      {"damaged value",
       [] { engine::PlayerPrefs::SetString(SecurePlayerPrefs::GenerateMD5("_currentState"), "AAAA%%%not base64"); },
       "_currentState: unreadable (wrong password or damaged)\n"},
      {"cut short",
       [] {
         // SecurePlayerPrefs stores a record under the MD5 of its name, so reaching the raw text
         // through PlayerPrefs takes this key and not the name itself.
         const std::string key = SecurePlayerPrefs::GenerateMD5("_currentState");
         const std::string whole = engine::PlayerPrefs::GetString(key);
         // Halves the text and rounds down to a multiple of four, the length of a Base64 group:
         // 100 characters become 50 and then 48. The text thus stays well-formed and the failure
         // comes from the missing data.
         engine::PlayerPrefs::SetString(key, whole.substr(0, whole.size() / 2 / 4 * 4));
       },
       "_currentState: unreadable (wrong password or damaged)\n"},
      {"decrypts to plain text", [&] { SecurePlayerPrefs::SetString("_currentState", "hello", password); },
       "_currentState: unreadable (decrypted, but not Base64)\n"},
      {"decrypts to other bytes", [&] { SecurePlayerPrefs::SetString("_currentState", "AAECAwQF", password); },
       "_currentState: unreadable (decrypted, but not a readable record: "},
      {"an integer", [] { engine::PlayerPrefs::SetInt(SecurePlayerPrefs::GenerateMD5("_currentState"), 5); },
       "_currentState: unreadable (wrong password or damaged)\n"},
      {"absent", [] { engine::PlayerPrefs::DeleteKey(SecurePlayerPrefs::GenerateMD5("_currentState")); },
       "_currentState: absent\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    // Each case starts from a folder with every record intact, so the damage under test is the
    // only difference.
    playOneMove(dir);
    changeStore(dir, c.damage);
    const Report report = inspect(dataDirArgs(dir.path()));
    // An unreadable or absent record is a finding to print, not a failure of the command.
    EXPECT_EQ(report.code, 0);
    EXPECT_NE(report.out.find(c.report), std::string::npos) << report.out;
    // The records stored beside the damaged one must still be printed in full.
    EXPECT_NE(report.out.find("settings:\n  Quillmoor.Ripened.GameSettings"), std::string::npos);
    EXPECT_NE(report.out.find("_currentStats:\n  Quillmoor.Ripened.GameStats"), std::string::npos);
  }
}

TEST(InspectCommand, ARecordOfAnotherClassIsShownAndMarked) {
  TempFolder dir;
  playOneMove(dir);
  changeStore(dir, [] {
    // Stored with the right password and in a valid format, so decrypting and parsing succeed and
    // only the class differs from what the key calls for.
    SecurePlayerPrefs::SetObject("_currentStats", GameState().toNrbf(), platform::BuildSettings::statePassword());
  });
  const Report report = inspect(dataDirArgs(dir.path()));
  EXPECT_NE(report.out.find("_currentStats:\n  Quillmoor.Ripened.GameState #1\n"), std::string::npos) << report.out;
  // The content is shown for the reader, with a note that the game itself will not use it.
  EXPECT_NE(report.out.find("  (not a Quillmoor.Ripened.GameStats: the game reads it as absent)\n"), std::string::npos);
}

// Coins as the window game keeps them beside the records.
void storeCoins(const std::filesystem::path& file, int coins) {
  auto storage = platform::LocalCurrencyStorage::open(file);
  // The coin item has to be known to the storage before a balance can be given to it.
  ASSERT_TRUE(storage->initialize(Quillmoor::Ripened::RipenedStore()));
  // Adds to the balance, which starts from nothing in these tests, so the amount given is also the
  // amount stored.
  ASSERT_TRUE(storage->give(Quillmoor::Ripened::RipenedStore::RIPENED_COIN_ID, coins));
}

void runSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // Failures stop the helper at once, since a case whose SQL did not run would check a state that
  // was never set up.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(InspectCommand, PrintsTheCoinBalanceBesideTheRecordsAndChangesNothing) {
  TempFolder dir;
  playOneMove(dir);
  storeCoins(dir / "ripen.db", 250);
  // Taken after the game and the coins have been written, so the comparison at the end covers the
  // inspection alone.
  const std::string before = fileContents(dir / "ripen.db");
  const Report report = inspect(dataDirArgs(dir.path()));
  EXPECT_EQ(report.code, 0) << report.err;
  EXPECT_NE(report.out.find("_currentStats:\n"), std::string::npos);
  // The coins follow the records, and the line about kept records comes even when there are none.
  EXPECT_NE(report.out.find("\nripened_coin: 250\nkept aside: nothing\n"), std::string::npos) << report.out;
  EXPECT_TRUE(fileContents(dir / "ripen.db") == before) << "inspecting changed the file";
}

TEST(InspectCommand, SaysWhenTheCoinsTableIsMissingOrDamaged) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> prepare;
    std::string line;
    int code;
  };
  // An absent balance is normal and keeps exit code 0, since the game simply reads 0. A balance
  // that is there but cannot be used gives 1.
  const std::vector<Case> cases = {
      {"the terminal game keeps no coins", [](const std::filesystem::path&) {},
       "ripened_coin: absent (the file has no coins table yet: the game reads 0)\n", 0},
      {"a coins table without the coin",
       [](const std::filesystem::path& file) { runSql(file, "CREATE TABLE coins (item_id TEXT PRIMARY KEY, balance);"); },
       "ripened_coin: absent (no balance stored: the game reads 0)\n", 0},
      {"a balance that is not a number",
       [](const std::filesystem::path& file) {
         // Creates the table and its row first, because the UPDATE below would otherwise find
         // nothing to change.
         storeCoins(file, 5);
         // The text is accepted by the column and stays text, so the inspector has to check the
         // value and not only its presence.
         runSql(file, "UPDATE coins SET balance = 'lots';");
       },
       "ripened_coin: damaged (the stored balance \"lots\" is not a whole number from 0 up: the game counts it as 0)\n",
       1},
      {"a coins table of another shape",
       [](const std::filesystem::path& file) { runSql(file, "CREATE TABLE coins (id, amount);"); },
       "ripened_coin: unreadable (", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    playOneMove(dir);
    // Runs after the terminal game, which creates no coins table; that is why the cases can create
    // one of their own.
    c.prepare(dir / "ripen.db");
    const Report report = inspect(dataDirArgs(dir.path()));
    EXPECT_EQ(report.code, c.code);
    EXPECT_NE(report.out.find(c.line), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("_currentState:\n  Quillmoor.Ripened.GameState #1\n"), std::string::npos)
        << "the records are still printed";
  }
}

TEST(InspectCommand, ABalanceOnADamagedPageIsReportedAsUnreadable) {
  TempFolder dir;
  storeCoins(dir / "ripen.db", 250);
  playOneMove(dir);
  // The page is looked up by table name because its number depends on how the file was laid out.
  // Damaging only this page leaves the records readable.
  damagePage(dir / "ripen.db", rootPageOf(dir / "ripen.db", "coins"));
  const Report report = inspect(dataDirArgs(dir.path()));
  // Unlike a bad record, a damaged database file makes the command fail, even though it prints
  // what it can.
  EXPECT_EQ(report.code, 1);
  EXPECT_NE(report.out.find("ripened_coin: unreadable (" + (dir / "ripen.db").string() + " is damaged ("),
            std::string::npos)
      << report.out;
  EXPECT_NE(report.out.find("_currentState:\n  Quillmoor.Ripened.GameState #1\n"), std::string::npos) << report.out;
}

TEST(InspectCommand, AGameInProgressThatDoesNotAddUpIsShownAndMarked) {
  TempFolder dir;
  playOneMove(dir);
  changeStore(dir, [] {
    // Built by hand with one piece of value 12 on the board and default values elsewhere. It is
    // stored correctly, so it can be read, but its parts do not agree with each other.
    GameInProgress game;
    game.board = std::make_shared<GameBoard>(GameModel::BOARD_SIZE);
    game.board->setPiece(0, 0, std::make_shared<GamePiece>(12));
    game.nextBoard = GameBoard::getInitialPieceBoard();
    game.stats = std::make_shared<GameStats>();
    game.tutorial = std::make_shared<GameTutorial>();
    SecurePlayerPrefs::SetObject(GameModel::GAME_KEY, game.toNrbf(), platform::BuildSettings::statePassword());
  });
  const Report report = inspect(dataDirArgs(dir.path()));
  // Cuts the report at the game's heading, so the searches below cannot match an earlier record.
  // If the heading is missing, substr throws and the test fails here.
  const std::string shown = report.out.substr(report.out.find("_currentGame:\n  Quillmoor.Ripened.GameInProgress #1\n"));
  EXPECT_NE(shown.find("value = 12"), std::string::npos) << report.out;
  EXPECT_NE(shown.find("  (it does not add up: the game reads it as absent; the log says why)\n"), std::string::npos)
      << report.out;
}

TEST(InspectCommand, AMissingFolderIsReportedAndNotCreated) {
  TempFolder dir;
  const std::filesystem::path missing = dir / "never-played";
  const Report report = inspect(dataDirArgs(missing));
  EXPECT_EQ(report.code, 0);
  EXPECT_NE(report.out.find("not there: nothing has been stored yet"), std::string::npos);
  EXPECT_NE(report.out.find("settings: absent\n_currentState: absent\n_currentStats: absent\n_currentGame: absent\n"
                            "_currentGameTurn: absent\n_currentGameTakeBack: absent\n_playerStatistics: absent\n"
                            "_replays: absent\n_daily: absent\n"
                            "achievement tracks (achievements0 to achievements10): absent\nripened_coin: absent"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(InspectCommand, APathThatHoldsNoStoreIsNamedForWhatItIs) {
  // The shared list of unusable folders is extended by one case that needs a real store nearby.
  std::vector<UnusableDataFolder> cases = unusableDataFolders();
  // With a store beside afile that must not be read instead.
  cases.push_back({"a path through a file, beside a store",
                   [](const TempFolder& dir) {
                     playOneMove(dir);
                     std::ofstream(dir / "afile") << "in the way";
                     // Simplified as text, this path is the folder itself, which does hold a
                     // store. The file system refuses it because afile is not a folder, and the
                     // command must report that instead of reading the store.
                     return dir / "afile" / "..";
                   },
                   "afile/.. cannot be reached: a part of the path is a file, not a folder"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const Report report = inspect(dataDirArgs(c.prepare(dir)));
    EXPECT_EQ(report.code, 1);
    EXPECT_NE(report.err.find(c.why), std::string::npos) << report.err;
    // The heading of a report must not appear at all, or some store was read after all.
    EXPECT_EQ(report.out.find("store:"), std::string::npos) << "no store is read from another folder";
  }
}

TEST(InspectCommand, ADamagedStoreIsReportedAndReadWhereItCan) {
  TempFolder dir;
  playOneMove(dir);
  // Only one page is damaged, so the file still opens and the report can go on past the error.
  damagePage(dir / "ripen.db", 2);
  const Report report = inspect(dataDirArgs(dir.path()));
  EXPECT_EQ(report.code, 1);
  EXPECT_NE(report.out.find("damaged: " + (dir / "ripen.db").string() + " is damaged (Page 2: "), std::string::npos)
      << report.out;
  // With a damaged page, a record that is not found may have been lost with it, so the report does
  // not claim that it was never stored.
  EXPECT_NE(report.out.find("_currentState: absent, or on a damaged page\n"), std::string::npos) << report.out;
}

TEST(InspectCommand, ListsWhatWasKeptAsideBeforeAFreshRecordReplacedIt) {
  TempFolder dir;
  playOneMove(dir);
  const std::string stored = SecurePlayerPrefs::GenerateMD5("_currentState");
  changeStore(dir, [&] {
    GameState state;
    state.highScore = 777;
    // Encrypted with another password, so the game cannot read the record at its next start and
    // has to replace it.
    SecurePlayerPrefs::SetObject("_currentState", state.toNrbf(), "not-" + platform::BuildSettings::statePassword());
  });
  std::string keptText;
  // Reads the raw text back in a second step, after the save, to compare it with the copy that the
  // report prints.
  changeStore(dir, [&] { keptText = engine::PlayerPrefs::GetString(stored); });
  playOneMove(dir);  // the game replaces the unreadable progress with a fresh one
  // Makes the statistics unreadable as well. The run below overwrites them, but no copy of them
  // may turn up among the kept records.
  changeStore(dir, [&] { SecurePlayerPrefs::SetString("_currentStats", "plain", platform::BuildSettings::statePassword()); });
  playOneMove(dir);

  const Report report = inspect(dataDirArgs(dir.path()));
  ASSERT_EQ(report.code, 0) << report.err;
  EXPECT_NE(report.out.find("_currentState:\n  Quillmoor.Ripened.GameState #1\n"), std::string::npos) << report.out;
  // The searches below start at this position, because the same names and reasons can also occur
  // in the records above it.
  const auto kept = report.out.find("kept aside (");
  ASSERT_NE(kept, std::string::npos) << report.out;
  // Only the start of the year is compared, as the time of keeping differs from run to run.
  EXPECT_NE(report.out.find("_currentState, kept 20", kept), std::string::npos);
  // The first bracket is the reason noted when the record was set aside, the second is the result
  // of trying to read it now. The stored text follows unchanged, so nothing is lost.
  EXPECT_NE(report.out.find("(wrong password or damaged): unreadable (wrong password or damaged)\n  stored text: " +
                                keptText + "\n",
                            kept),
            std::string::npos)
      << report.out;
  EXPECT_EQ(report.out.find("_currentStats, kept", kept), std::string::npos)
      << "statistics are written over without being read";
}

TEST(InspectCommand, WorksOnAReadOnlyFolder) {
  ScratchMount disk(1024 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs here: " << disk.why();
  std::istringstream in("3 3\n");
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(ripen::app::runText(dataDirArgs(disk.path()), in, out, err, false, false), 0) << err.str();
  // All writing happens before the mount becomes read-only; after that, the command has to manage
  // without creating or changing a file.
  storeCoins(disk / "ripen.db", 40);
  ASSERT_TRUE(disk.setReadOnly(true));
  const Report report = inspect(dataDirArgs(disk.path()));
  // Made writable again before the checks, so a failed check cannot leave the mount read-only.
  ASSERT_TRUE(disk.setReadOnly(false));
  EXPECT_EQ(report.code, 0) << report.err;
  EXPECT_NE(report.out.find("_currentState:\n  Quillmoor.Ripened.GameState #1\n"), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("ripened_coin: 40\nkept aside: nothing\n"), std::string::npos) << report.out;
}

TEST(InspectCommand, WrongArgumentsGetTheUsage) {
  // An unknown option, an option without its value and an option whose value is empty. An empty
  // folder name counts as wrong usage and does not fall back to some default folder.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--bogus"}, {"--data-dir"}, {"--data-dir="}}) {
    const Report report = inspect(args);
    EXPECT_EQ(report.code, 2);
    EXPECT_NE(report.err.find("usage: ripen inspect"), std::string::npos);
  }
}

}  // namespace
