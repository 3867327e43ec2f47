#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/SecurePlayerPrefs.h"
#include "platform/BuildSettings.h"
#include "tests/support/TempFolder.h"
#include "tests/model/ModelFixture.h"

namespace {

using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GameState;
using Quillmoor::Ripened::GameTutorial;
using Quillmoor::Ripened::SecurePlayerPrefs;
using ripen::test::pieceOf;

using ProgressStorageTest = ripen::test::ModelFixture;

const std::string STATE_KEY = "_currentState";

std::string password() { return platform::BuildSettings::statePassword(); }
// SecurePlayerPrefs takes the plain key and stores under its MD5 hash. A test that goes to
// PlayerPrefs directly must use this hashed name.
std::string storedKey() { return SecurePlayerPrefs::GenerateMD5(STATE_KEY); }

// The high score and the finished tutorial differ from a fresh record's 0 and false, and the
// caller passes a level other than 1, so leftovers of the old record would show.
void storeState(int level) {
  GameState state;
  state.level = level;
  state.highScore = 4321;
  state.tutorial->hasFinished = true;
  SecurePlayerPrefs::SetObject(STATE_KEY, state.toNrbf(), password());
  SecurePlayerPrefs::Save();
}

TEST_F(ProgressStorageTest, ProgressSurvivesInAStoreFileAcrossRuns) {
  const TempFolder folder;
  const auto file = folder / "ripen.db";
  {
    auto onDisk = engine::PreferenceStore::open(file);
    // Declared after onDisk and so destroyed before it: the store outlives its binding to
    // PlayerPrefs.
    engine::PlayerPrefs::Scope bound(*onDisk);
    GameModel first(1);
    first.InitModel();
    first.state->level = 5;
    first.state->levelProgress = 0.5f;
    first.state->highScore = 77;
    first.state->tutorial->hasFinished = true;
    first.state->tutorial->tutorialStep = 3;
    first.saveModel();
  }
  {
    auto onDisk = engine::PreferenceStore::open(file);
    engine::PlayerPrefs::Scope bound(*onDisk);
    GameModel second(2);
    second.InitModel();
    EXPECT_EQ(second.state->level, 5);
    EXPECT_EQ(second.state->levelProgress, 0.5f);
    EXPECT_EQ(second.state->highScore, 77);
    EXPECT_TRUE(second.state->tutorial->hasFinished);
    EXPECT_EQ(second.state->tutorial->tutorialStep, 3);
    EXPECT_EQ(second.board->GetBoardPiecesCount(), 0) << "no blockers after the tutorial";
  }
}

TEST_F(ProgressStorageTest, StatisticsComeBackThroughTheStoreWithTheirTilesShared) {
  startOn({"00000", "00000", "11000", "00000", "00000"}, pieceOf(1, 2));
  // The 1 lands on (2, 2) and the 2 on (3, 2). The three 1s become a 2 on (2, 2), so the single 2
  // put on (4, 2) afterwards completes a row of three 2s.
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(2, 2));
  model.nextBoard = pieceOf(2);
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(4, 2));
  model.persistStats();

  GameModel reader(9);
  reader.loadStats();
  ASSERT_TRUE(reader.stats);
  EXPECT_EQ(reader.stats->score, model.stats->score);
  EXPECT_EQ(reader.stats->mergeCounts, model.stats->mergeCounts);
  ASSERT_EQ(reader.stats->moves.size(), 2u);
  // The 2 placed in the first turn took part in the second turn's merge.
  const auto placedTwo = reader.stats->moves[0]->placedBoard->pieces(1, 0);
  const auto& merges = reader.stats->moves[1]->merges;
  ASSERT_EQ(merges.size(), 1u);
  EXPECT_EQ(merges[0]->value, 2);
  int shared = 0;
  // Pointers are compared, not values: loading must bring back one tile object that both moves
  // refer to, not two equal copies.
  for (const auto& d : merges[0]->mergePieceDetails) shared += d.piece == placedTwo;
  EXPECT_EQ(shared, 1);
}

TEST_F(ProgressStorageTest, NothingStoredReadsAsAbsent) {
  model.loadState();
  model.loadStats();
  EXPECT_FALSE(model.state);
  EXPECT_FALSE(model.stats);
}

TEST_F(ProgressStorageTest, DamagedProgressGivesAFreshRecordStoredAtOnceWithALogLine) {
  const std::vector<std::pair<const char*, std::function<void()>>> damages = {
      {"flipped characters",
       [] {
         std::string text = engine::PlayerPrefs::GetString(storedKey());
         // Each touched character becomes another letter of the Base64 alphabet and the last four
         // stay as they were, so the text still decodes and the damage sits in the bytes behind
         // it.
         for (std::size_t i = 12; i < text.size() - 4; i += 7) text[i] = text[i] == 'A' ? 'B' : 'A';
         engine::PlayerPrefs::SetString(storedKey(), text);
       }},
      {"wrong password",
       [] {
         GameState state;
         state.level = 9;
         SecurePlayerPrefs::SetObject(STATE_KEY, state.toNrbf(), "not the progress password");
       }},
      {"truncated",
       [] {
         const std::string text = engine::PlayerPrefs::GetString(storedKey());
         engine::PlayerPrefs::SetString(storedKey(), text.substr(0, text.size() / 2));
       }},
      {"not Base64", [] { engine::PlayerPrefs::SetString(storedKey(), "this is *not* Base64!"); }},
      {"empty", [] { engine::PlayerPrefs::SetString(storedKey(), ""); }},
      {"an integer", [] { engine::PlayerPrefs::SetInt(storedKey(), 12); }},
      {"encrypted text that is no record", [] { SecurePlayerPrefs::SetString(STATE_KEY, "hello", password()); }},
      {"a record of another class",
       [] { SecurePlayerPrefs::SetObject(STATE_KEY, GameTutorial().toNrbf(), password()); }},
  };
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    // Each damage gets its own store, so keptAside holds that one value and none from an earlier
    // case.
    const TempFolder folder;
    auto onDisk = engine::PreferenceStore::open(folder / "ripen.db");
    engine::PlayerPrefs::Scope bound(*onDisk);
    storeState(9);
    damage();
    // Read before InitModel replaces the value. Getting the fallback "\1" for a key that exists
    // means the value is not a string; the integer 12 is then read as a number and written as
    // "12", the form in which the quarantine keeps it.
    const std::string damaged = onDisk->HasKey(storedKey()) && onDisk->GetString(storedKey(), "\1") == "\1"
                                    ? std::to_string(onDisk->GetInt(storedKey()))
                                    : onDisk->GetString(storedKey());
    engine::Debug::Capture log;
    GameModel fresh(3);
    fresh.InitModel();
    EXPECT_EQ(fresh.state->level, 1);
    EXPECT_EQ(fresh.state->highScore, 0);
    EXPECT_FALSE(fresh.state->tutorial->hasFinished);
    EXPECT_TRUE(log.contains("GameModel: the stored progress (_currentState) cannot be read; it counts as absent"));
    EXPECT_TRUE(log.contains("SecurePlayerPrefs: the value stored for \"_currentState\" cannot be read"));
    EXPECT_TRUE(log.contains("kept in the table quarantine of " + (folder / "ripen.db").string()));
    const auto stored = SecurePlayerPrefs::GetObject<GameState>(STATE_KEY, password());
    ASSERT_TRUE(stored) << "the fresh record replaces the damaged one";
    EXPECT_EQ(stored->level, 1);
    const auto kept = engine::PreferenceStore::open(folder / "ripen.db")->keptAside();
    ASSERT_EQ(kept.size(), 1u) << "the damaged bytes are kept";
    EXPECT_EQ(kept[0].key, storedKey());
    EXPECT_EQ(kept[0].value, damaged);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(password()), std::string::npos) << line;
  }
}

TEST_F(ProgressStorageTest, AnOutOfRangeFieldIsRepairedAndTheRestKept) {
  GameState state;
  state.level = 4;
  state.highScore = 4321;
  state.levelProgress = 1.0f;
  state.tutorial->hasFinished = true;
  state.tutorial->tutorialStep = -2;
  SecurePlayerPrefs::SetObject(STATE_KEY, state.toNrbf(), password());
  engine::Debug::Capture log;
  // Progress must be below 1, so 1.0 becomes 0. The negative step becomes 3 because the tutorial
  // is finished. Neither makes the record unreadable, so level and high score stay.
  model.InitModel();
  EXPECT_EQ(model.state->level, 4);
  EXPECT_EQ(model.state->highScore, 4321);
  EXPECT_EQ(model.state->levelProgress, 0.0f);
  EXPECT_EQ(model.state->tutorial->tutorialStep, 3);
  EXPECT_FALSE(log.contains("cannot be read"));
}

TEST_F(ProgressStorageTest, StoredProgressWithoutATutorialGetsANewOne) {
  GameState state;
  state.level = 3;
  state.tutorial = nullptr;
  SecurePlayerPrefs::SetObject(STATE_KEY, state.toNrbf(), password());
  model.InitModel();
  EXPECT_EQ(model.state->level, 3);
  ASSERT_TRUE(model.state->tutorial);
  EXPECT_FALSE(model.state->tutorial->hasFinished);
}

TEST_F(ProgressStorageTest, DamagedStatisticsReadAsAbsentWithALogLine) {
  // This record is encrypted with the right password, so it can be decrypted; it is refused
  // because its class is not that of the statistics.
  SecurePlayerPrefs::SetObject("_currentStats", GameState().toNrbf(), password());
  engine::Debug::Capture log;
  model.loadStats();
  EXPECT_FALSE(model.stats);
  EXPECT_TRUE(log.contains("GameModel: the stored statistics (_currentStats) cannot be read"));
}

// Bots and tools: a model told to store nothing leaves the store as it found it, even with a
// game in progress and a game end, and carries its progress from game to game itself.
TEST_F(ProgressStorageTest, AModelThatStoresNothingReadsAndWritesNoRecord) {
  storeState(9);
  startOn({"00000", "00000", "00000", "00000", "00000"});
  model.saveGameInProgress();
  const auto storedValues = [] {
    std::string values;
    for (const char* key : {GameModel::STATE_KEY, GameModel::STATS_KEY, GameModel::GAME_KEY}) {
      values += engine::PlayerPrefs::GetString(SecurePlayerPrefs::GenerateMD5(key), "(none)") + "|";
    }
    return values;
  };
  const std::string before = storedValues();

  GameModel unstored(3);
  unstored.setStorage(GameModel::Storage::None);
  const engine::Debug::Capture log;
  unstored.InitModel();
  EXPECT_EQ(unstored.state->level, 1) << "a fresh progress, not the stored one";
  EXPECT_FALSE(unstored.resumedGame());
  unstored.state->tutorial->hasFinished = true;
  for (int game = 0; game < 2; ++game) {
    unstored.InitModel(description({"12121", "21212", "12121", "21212", "12120"}));
    unstored.StartGame();
    unstored.nextBoard = pieceOf(3);
    EXPECT_TRUE(unstored.saveGameInProgress());
    ASSERT_TRUE(unstored.PlayerPlacedPieceBoardOn(4, 4));
    ASSERT_EQ(unstored.status, Status::FINISHED);
  }
  EXPECT_TRUE(unstored.state->tutorial->hasFinished) << "the progress held goes on";
  EXPECT_TRUE(unstored.saveModel());
  unstored.loadState();
  unstored.loadStats();
  EXPECT_TRUE(unstored.state && unstored.stats) << "loading keeps what the model holds";
  EXPECT_EQ(storedValues(), before);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
