#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/inspect/StoreInspector.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "foundation/NrbfArray.h"
#include "foundation/SecurePlayerPrefs.h"
#include "model/DailyRecord.h"
#include "model/GameModel.h"
#include "model/GameReplay.h"
#include "model/GameState.h"
#include "model/ReplayRecord.h"
#include "model/StoredGame.h"
#include "platform/BuildSettings.h"

namespace {

using Quillmoor::Ripened::DailyRecord;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GameReplay;
using Quillmoor::Ripened::GameState;
using Quillmoor::Ripened::ReplayRecord;
using Quillmoor::Ripened::SecurePlayerPrefs;
using Quillmoor::Ripened::StoredGame;
using ripen::app::StoreInspector;

std::string password() { return platform::BuildSettings::statePassword(); }

// The records of today's build beside the older ones: each printed, decrypted, where the others are.
class StoreInspectorTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs_{*store_};

  // A game record whose stored text gives the digest the amendments are written for.
  std::string storeGameRecord() {
    SecurePlayerPrefs::SetString(GameModel::GAME_KEY, "a game record", password());
    return SecurePlayerPrefs::storedDigest(GameModel::GAME_KEY);
  }
};

GameReplay replay(std::uint32_t seed, const std::string& day, std::size_t turns, std::int32_t score) {
  GameReplay game;
  game.seed = seed;
  game.day = day;
  game.moves.resize(turns);
  game.score = score;
  return game;
}

TEST_F(StoreInspectorTest, TheNewRecordsAreListedAbsentInTheirPlaces) {
  const std::string out = StoreInspector::describeAll();
  EXPECT_NE(out.find("_currentGame: absent\n_currentGameTurn: absent\n_currentGameTakeBack: absent\n"
                     "_playerStatistics: absent\n_replays: absent\n_daily: absent\nachievement tracks"),
            std::string::npos)
      << out;
}

TEST_F(StoreInspectorTest, TheReplaysAreSummedUpWithoutTheirTurns) {
  ReplayRecord record;
  record.add(std::make_shared<const GameReplay>(replay(7, "", 4, 3)));
  record.add(std::make_shared<const GameReplay>(replay(3141592653u, "2026-05-14", 23, 412)));
  record.add(std::make_shared<const GameReplay>(replay(12, "", 1, 0)));
  SecurePlayerPrefs::SetObject(ReplayRecord::KEY, record.toNrbf(), password());

  const std::string out = StoreInspector::describeAll();
  EXPECT_NE(out.find("_replays:\n"
                     "  Quillmoor.Ripened.ReplayRecord: 3 games kept (the last 20 at most), newest first\n"
                     "  best: seed 3141592653, 2026-05-14, 23 turns, score 412\n"
                     "  1: seed 12, no date (not a daily game), 1 turn, score 0\n"
                     "  2: seed 3141592653, 2026-05-14, 23 turns, score 412\n"
                     "  3: seed 7, no date (not a daily game), 4 turns, score 3\n"
                     "_daily: absent\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("moves"), std::string::npos) << "no turn is printed\n" << out;
}

TEST_F(StoreInspectorTest, AnEmptyReplayRecordSaysSo) {
  SecurePlayerPrefs::SetObject(ReplayRecord::KEY, ReplayRecord().toNrbf(), password());
  const std::string out = StoreInspector::describeAll();
  EXPECT_NE(out.find("_replays:\n  Quillmoor.Ripened.ReplayRecord: no game kept yet\n  best: none\n_daily"),
            std::string::npos)
      << out;
}

TEST_F(StoreInspectorTest, AReplayDateIsPrintedEscaped) {
  ReplayRecord record;
  record.add(std::make_shared<const GameReplay>(replay(1, "2026\x1b[2J\nfake: line", 0, 0)));
  SecurePlayerPrefs::SetObject(ReplayRecord::KEY, record.toNrbf(), password());
  const std::string out = StoreInspector::describeAll();
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_EQ(out.find("\nfake: line"), std::string::npos) << out;
  EXPECT_NE(out.find("  1: seed 1, 2026\\x1b[2J\\x0afake: line, 0 turns, score 0\n"), std::string::npos) << out;
}

TEST_F(StoreInspectorTest, AReplayRecordTheGameCannotUseIsDumpedAndMarked) {
  struct Case {
    const char* what;
    Quillmoor::Ripened::NrbfObjectPtr record;
    std::string note;
  };
  auto badBest = ReplayRecord().toNrbf();
  auto game = replay(5, "", 1, 9).toNrbf();
  game->set("moves", std::vector<std::int32_t>{0, 1, 2});  // not a whole turn of 7 numbers
  badBest->set("best", game);
  const std::vector<Case> cases = {
      {"a turn cut short", badBest, "  (it does not add up: the game reads it as absent; the log says why)\n"},
      {"another class", GameState().toNrbf(), "  (not a Quillmoor.Ripened.ReplayRecord: the game reads it as absent)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SecurePlayerPrefs::SetObject(ReplayRecord::KEY, c.record, password());
    const std::string out = StoreInspector::describeAll();
    const auto shown = out.find("_replays:\n  ");
    ASSERT_NE(shown, std::string::npos) << out;
    EXPECT_NE(out.find(c.note, shown), std::string::npos) << out;
    EXPECT_EQ(out.find("games kept"), std::string::npos) << out;
  }
}

TEST_F(StoreInspectorTest, TheDailyRecordIsDumpedAndOneThatDoesNotAddUpIsMarked) {
  DailyRecord daily;
  daily.finish("2026-05-14", 412);
  daily.playing = "2026-05-15";
  SecurePlayerPrefs::SetObject(DailyRecord::KEY, daily.toNrbf(), password());
  std::string out = StoreInspector::describeAll();
  const auto shown = out.find("_daily:\n  Quillmoor.Ripened.DailyRecord #1\n");
  ASSERT_NE(shown, std::string::npos) << out;
  for (const char* line : {"    lastDay = 20260514\n", "    streak = 1\n", "    playing = 20260515\n"}) {
    EXPECT_NE(out.find(line, shown), std::string::npos) << line << "\n" << out;
  }
  EXPECT_EQ(out.find("(it does not add up", shown), std::string::npos) << out;

  auto noDate = daily.toNrbf();
  noDate->set("lastDay", 20261399);
  SecurePlayerPrefs::SetObject(DailyRecord::KEY, noDate, password());
  out = StoreInspector::describeAll();
  const auto marked = out.find("    lastDay = 20261399\n");
  ASSERT_NE(marked, std::string::npos) << out;
  EXPECT_NE(out.find("    playing = 20260515\n  (it does not add up: the game reads it as absent; the log says why)\n", marked),
            std::string::npos)
      << out;
}

// The turn and take-back records are texts "DIGEST VALUE" for one stored game record: each is
// shown with what it says and what the game makes of it.
TEST_F(StoreInspectorTest, TheTurnAndTakeBackRecordsSayWhetherTheGameTakesThem) {
  struct Case {
    const char* what;
    const char* key;
    std::string text;  // "DIGEST" stands for the stored game record's digest
    bool gameStored;
    std::string line;
  };
  const std::string turn = StoredGame::TURN_KEY;
  const std::string takeBack = StoredGame::TAKE_BACK_KEY;
  const std::vector<Case> cases = {
      {"turns for the game", StoredGame::TURN_KEY, "DIGEST 2", true,
       turn + ": 2 quarter turns of the piece since it was dealt (for the stored game record)\n"},
      {"one turn", StoredGame::TURN_KEY, "DIGEST 1", true,
       turn + ": 1 quarter turn of the piece since it was dealt (for the stored game record)\n"},
      {"turns for another game", StoredGame::TURN_KEY, "0123 3", true,
       turn + ": 3 quarter turns of the piece since it was dealt (written for another game record: the game passes it over)\n"},
      {"turns without a game", StoredGame::TURN_KEY, "0123 3", false,
       turn + ": 3 quarter turns of the piece since it was dealt (no game record is stored: the game passes it over)\n"},
      {"four turns", StoredGame::TURN_KEY, "DIGEST 4", true,
       turn + ": \"DIGEST 4\" (not a turn of the piece: the game reads it as absent)\n"},
      {"no digest", StoredGame::TURN_KEY, "2\x1b[2J", true,
       turn + ": \"2\\x1b[2J\" (not a turn of the piece: the game reads it as absent)\n"},
      {"empty", StoredGame::TURN_KEY, "", true, turn + ": empty (the game reads it as absent)\n"},
      {"moves for the game", StoredGame::TAKE_BACK_KEY, "DIGEST 12", true,
       takeBack + ": 12 moves at the last take-back (for the stored game record)\n"},
      {"one move", StoredGame::TAKE_BACK_KEY, "DIGEST 1", true,
       takeBack + ": 1 move at the last take-back (for the stored game record)\n"},
      {"moves for another game", StoredGame::TAKE_BACK_KEY, "ABCD 12", true,
       takeBack + ": 12 moves at the last take-back (written for another game record: the game passes it over)\n"},
      {"not a number", StoredGame::TAKE_BACK_KEY, "DIGEST 12x", true,
       takeBack + ": \"DIGEST 12x\" (not a number of moves: the game reads it as absent)\n"},
      {"no number", StoredGame::TAKE_BACK_KEY, "DIGEST ", true,
       takeBack + ": \"DIGEST \" (not a number of moves: the game reads it as absent)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = engine::PreferenceStore::inMemory();
    engine::PlayerPrefs::Scope prefs(*store);
    const std::string digest = c.gameStored ? storeGameRecord() : "";
    std::string text = c.text;
    std::string line = c.line;
    for (std::string* shown : {&text, &line}) {
      if (const auto at = shown->find("DIGEST"); at != std::string::npos) shown->replace(at, 6, digest);
    }
    SecurePlayerPrefs::SetString(c.key, text, password());
    const std::string out = StoreInspector::describeAll();
    EXPECT_NE(out.find("\n" + line), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    if (c.key == takeBack) {
      const bool taken = line.find("(for the stored game record)") != std::string::npos;
      EXPECT_EQ(StoredGame::storedTakeBack().has_value(), taken) << "the game reads it as inspect says";
    }
  }
}

TEST_F(StoreInspectorTest, AnAmendmentUnderAnotherPasswordIsUnreadable) {
  storeGameRecord();
  SecurePlayerPrefs::SetString(StoredGame::TURN_KEY, "x 1", "not-" + password());
  const std::string out = StoreInspector::describeAll();
  EXPECT_NE(out.find("\n_currentGameTurn: unreadable (wrong password or damaged)\n"), std::string::npos) << out;
}

// A value of one of today's records kept aside is shown under its key, as the others are.
TEST_F(StoreInspectorTest, KeptValuesOfTheNewRecordsAreMappedBackToTheirKeys) {
  const std::string digest = storeGameRecord();
  ReplayRecord replays;
  replays.add(std::make_shared<const GameReplay>(replay(7, "", 4, 3)));
  DailyRecord daily;
  daily.finish("2026-05-14", 412);
  struct Case {
    const char* key;
    std::function<void()> store;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {ReplayRecord::KEY, [&] { SecurePlayerPrefs::SetObject(ReplayRecord::KEY, replays.toNrbf(), password()); },
       ":\n  Quillmoor.Ripened.ReplayRecord: 1 game kept (the last 20 at most), newest first\n"},
      {ReplayRecord::KEY, [&] { SecurePlayerPrefs::SetObject(ReplayRecord::KEY, replays.toNrbf(), "not-" + password()); },
       ": unreadable (wrong password or damaged)\n"},
      {DailyRecord::KEY, [&] { SecurePlayerPrefs::SetObject(DailyRecord::KEY, daily.toNrbf(), password()); },
       ":\n  Quillmoor.Ripened.DailyRecord #1\n"},
      {StoredGame::TURN_KEY, [&] { SecurePlayerPrefs::SetString(StoredGame::TURN_KEY, digest + " 7", password()); },
       ": \"" + digest + " 7\" (not a turn of the piece: the game reads it as absent)\n"},
      {StoredGame::TAKE_BACK_KEY, [&] { SecurePlayerPrefs::SetString(StoredGame::TAKE_BACK_KEY, "x", password()); },
       ": \"x\" (not a number of moves: the game reads it as absent)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    c.store();
    const std::string storedKey = SecurePlayerPrefs::GenerateMD5(c.key);
    const std::string value = engine::PlayerPrefs::GetString(storedKey);
    const std::string out = StoreInspector::describeKept({{storedKey, "2026-12-24T11:40:00Z", "why", value}});
    const auto shown = out.find("\n" + std::string(c.key) + ", kept 2026-12-24T11:40:00Z (why)" + c.shown);
    ASSERT_NE(shown, std::string::npos) << out;
    EXPECT_NE(out.find("\n  stored text: " + value + "\n", shown), std::string::npos) << out;
    EXPECT_EQ(out.find("not a record this build knows"), std::string::npos) << out;
  }
}

}  // namespace
