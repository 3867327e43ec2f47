#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "foundation/NrbfReader.h"
#include "foundation/NrbfWriter.h"
#include "foundation/SecurePlayerPrefs.h"
#include "model/GameInProgress.h"
#include "model/StoredGame.h"
#include "platform/BuildSettings.h"
#include "tests/model/ModelFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using Quillmoor::Ripened::asObject;
using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameInProgress;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GameModelStatus;
using Quillmoor::Ripened::GamePiece;
using Quillmoor::Ripened::GameState;
using Quillmoor::Ripened::GameStats;
using Quillmoor::Ripened::NrbfReader;
using Quillmoor::Ripened::NrbfWriter;
using Quillmoor::Ripened::SecurePlayerPrefs;
using Quillmoor::Ripened::StoredGame;
using ripen::test::boardOf;
using ripen::test::pieceOf;
using ripen::test::rowsOf;

std::string password() { return platform::BuildSettings::statePassword(); }
// SecurePlayerPrefs files a value under the MD5 of its key name. Tests that go past it, to
// PlayerPrefs or to a store directly, must look under this hashed form.
std::string storedGameKey() { return SecurePlayerPrefs::GenerateMD5(GameModel::GAME_KEY); }

// Plays `turns` turns, each the first placement that fits (turning the piece as needed), and
// stores the game after each as a front end does.
void playTurns(GameModel& model, int turns) {
  // The loop also stops when the game ends, so fewer turns than asked may be played. A caller that
  // needs a running game afterwards has to check the status itself.
  for (int turn = 0; turn < turns && model.status == GameModelStatus::STARTED; ++turn) {
    // The search turns a copy, so the model's own piece and its count of quarter turns stay
    // untouched until a fitting placement is known.
    GameBoard piece = *model.nextBoard;
    bool placed = false;
    for (int rotations = 0; rotations < 4 && !placed; ++rotations, piece.rotateBoard()) {
      // A turned piece may have nothing in its first column or row, so its origin can lie one cell
      // outside the grid. A pair turned once occupies [1, 0] and [1, 1] and reaches column 0 from
      // x -1.
      for (int x = -1; x < 5 && !placed; ++x) {
        for (int y = -1; y < 5 && !placed; ++y) {
          if (!model.board->IsValidMerge(piece, x, y)) continue;
          // The model's piece gets the same number of turns as the copy before it is placed,
          // because the placement uses the model's piece and not the copy.
          for (int r = 0; r < rotations; ++r) model.RotatePiece();
          placed = model.PlayerPlacedPieceBoardOn(x, y);
        }
      }
    }
    // A fatal assertion needs a function that returns void and leaves just this helper; the
    // calling test carries on.
    ASSERT_TRUE(placed) << "turn " << turn;
    model.saveGameInProgress();
  }
}

void expectSameGame(const GameModel& resumed, const GameModel& original) {
  EXPECT_EQ(resumed.board->asString(), original.board->asString());
  EXPECT_EQ(rowsOf(*resumed.board), rowsOf(*original.board)) << "blockers included";
  EXPECT_EQ(resumed.nextBoard->asString(), original.nextBoard->asString());
  EXPECT_EQ(resumed.nextPieceQuarterTurns(), original.nextPieceQuarterTurns());
  const GameStats& a = *resumed.stats;
  const GameStats& b = *original.stats;
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.mergeCounts, b.mergeCounts);
  EXPECT_EQ(a.maxCombo, b.maxCombo);
  EXPECT_EQ(a.comboCount, b.comboCount);
  // Here the moves are compared by number alone; their contents are compared in
  // EachMoveIsStoredOnceAndComesBackInOrder.
  EXPECT_EQ(a.moves.size(), b.moves.size());
  EXPECT_EQ(resumed.state->tutorial->hasFinished, original.state->tutorial->hasFinished);
  EXPECT_EQ(resumed.state->tutorial->tutorialStep, original.state->tutorial->tutorialStep);
}

// Adds a known stored game to the model fixture, and a way to build the same record by hand so
// that a test can alter it before storing it.
class GameInProgressTest : public ripen::test::ModelFixture {
 protected:
  // A started normal game after a few turns, its pair turned once, stored.
  void storeAGameInProgress() {
    startOn({"00000", "00000", "00000", "00000", "00000"});
    // Eight turns give the moves 0 to 7. The damaged-game cases below rely on this: they remove
    // move 3, replace move 2 and expect move 8 to be missing.
    playTurns(model, 8);
    // The dealt piece is random, so a known pair takes its place. Assigning it starts its turn
    // count at 0, and the one turn that follows makes it 1.
    model.nextBoard = pieceOf(2, 3);
    model.RotatePiece();
    // playTurns stored the game before the piece was exchanged and turned, so the game has to be
    // stored again.
    ASSERT_TRUE(model.saveGameInProgress());
  }

  // The record points to the model's own board, piece, statistics and tutorial. A test that wants
  // to alter one of these must copy it first, or it changes the running game too. The move count
  // is passed separately because the moves are not part of this record.
  GameInProgress storedGame() const {
    return {model.board,       model.nextBoard, model.nextPieceQuarterTurns(), model.stats,
            static_cast<std::int32_t>(model.stats->moves.size()), model.state->tutorial};
  }
};

TEST_F(GameInProgressTest, AQuitMidGameResumesTheSameGameAndItsPiece) {
  // Declared before the stores and so destroyed after them, while the files opened inside it are
  // no longer in use.
  const TempFolder folder;
  auto onDisk = engine::PreferenceStore::open(folder / "ripen.db");
  GameModel quitter(11);
  {
    // The binding ends with this block, before the store it refers to is released by reset()
    // below.
    engine::PlayerPrefs::Scope bound(*onDisk);
    quitter.InitModel();
    // On an empty store InitModel opens the tutorial. Marking it finished, storing that and
    // initialising again gives a normal game.
    quitter.state->tutorial->hasFinished = true;
    quitter.persistState();
    quitter.InitModel();
    quitter.StartGame();
    playTurns(quitter, 15);
    ASSERT_EQ(quitter.status, GameModelStatus::STARTED);
    // The last placement has just dealt this piece, or it is put in place here, so its turn count
    // is 0 and the three turns below bring it to 3.
    if (quitter.nextBoard->GetBoardPiecesCount() == 1) quitter.nextBoard = pieceOf(1, 2);
    quitter.RotatePiece();
    quitter.RotatePiece();
    quitter.RotatePiece();
    // The turns came after the last store in playTurns, so this call has to carry the running game
    // along with the progress.
    quitter.saveModel();  // the quit
  }
  onDisk.reset();

  auto reopened = engine::PreferenceStore::open(folder / "ripen.db");
  engine::PlayerPrefs::Scope bound(*reopened);
  GameModel resumed(99);
  resumed.InitModel();
  ASSERT_TRUE(resumed.resumedGame());
  // Reading the game back does not start it. The model waits in INIT with board and piece in place
  // until StartGame is called.
  EXPECT_EQ(resumed.status, GameModelStatus::INIT);
  expectSameGame(resumed, quitter);
  EXPECT_EQ(resumed.nextPieceQuarterTurns(), 3);
  EXPECT_GE(resumed.state->highScore, quitter.stats->score);

  // The fixture's recorder hears this model as well. Clearing it drops what InitModel sent, so the
  // comparison covers StartGame alone.
  recorder.clear();
  resumed.StartGame();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onGameStateChange(2)", "onNextPiece(" +
                                                           ripen::test::EventRecorder::pieceText(quitter.nextBoard) + ")"}))
      << "the held piece comes back instead of a new deal";
  playTurns(resumed, 1);
  EXPECT_EQ(resumed.stats->moves.size(), quitter.stats->moves.size() + 1);
}

// A turn stores the game and its own move; the moves before it stay as they were stored.
TEST_F(GameInProgressTest, EachMoveIsStoredOnceAndComesBackInOrder) {
  startOn({"00000", "00000", "00000", "00000", "00000"});
  playTurns(model, 1);
  // The raw stored text is kept, not the decoded move, so that a later rewrite with different text
  // would be noticed.
  const std::string firstMove = engine::PlayerPrefs::GetString(SecurePlayerPrefs::GenerateMD5(StoredGame::moveKey(0)));
  ASSERT_FALSE(firstMove.empty());
  playTurns(model, 5);
  // A turned piece changes the game but adds no move. After 1 + 5 placements the last move key is
  // 5, and this extra store must not create key 6.
  model.RotatePiece();
  model.saveGameInProgress();
  EXPECT_EQ(engine::PlayerPrefs::GetString(SecurePlayerPrefs::GenerateMD5(StoredGame::moveKey(0))), firstMove)
      << "written once, not again with every turn";
  EXPECT_TRUE(SecurePlayerPrefs::HasKey(StoredGame::moveKey(5)));
  EXPECT_FALSE(SecurePlayerPrefs::HasKey(StoredGame::moveKey(6)));

  GameModel resumed(2);
  resumed.InitModel();
  ASSERT_TRUE(resumed.resumedGame());
  ASSERT_EQ(resumed.stats->moves.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const auto& a = *resumed.stats->moves[i];
    const auto& b = *model.stats->moves[i];
    EXPECT_EQ(a.placedOnX, b.placedOnX) << i;
    EXPECT_EQ(a.placedOnY, b.placedOnY) << i;
    EXPECT_EQ(a.placedBoard->asString(), b.placedBoard->asString()) << i;
    EXPECT_EQ(a.merges.size(), b.merges.size()) << i;
  }
  // The resumed model starts with six moves that are already stored. Its next turn must add number
  // 6 alone, so a third model then reads seven.
  resumed.StartGame();
  playTurns(resumed, 1);
  GameModel again(3);
  again.InitModel();
  ASSERT_TRUE(again.resumedGame());
  EXPECT_EQ(again.stats->moves.size(), 7u) << "a resumed game stores only its new moves";
}

TEST_F(GameInProgressTest, AHighScoreReachedAfterTheLastStoredProgressCounts) {
  // The 1 on (2, 2) joins the two 1s to its left, and three 1s score 3.
  startOn({"00000", "00000", "11000", "00000", "00000"}, pieceOf(1));
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(2, 2));
  ASSERT_EQ(model.stats->score, 3);
  model.saveGameInProgress();  // the process is killed here: the progress still says 0

  GameModel resumed(2);
  resumed.InitModel();
  ASSERT_TRUE(resumed.resumedGame());
  // The stored progress is behind the stored game here, so InitModel has to raise the high score
  // to the resumed game's score.
  EXPECT_EQ(resumed.state->highScore, 3);
}

TEST_F(GameInProgressTest, TheRecordReadsBackWholeThroughItsStream) {
  storeAGameInProgress();
  std::string error;
  // The record goes through its byte stream alone, without a password or a store, so a failure
  // here points to the format itself.
  const auto read = NrbfReader::read(NrbfWriter::write(storedGame().toNrbf()), Quillmoor::Ripened::NrbfRegistry::global(), &error);
  ASSERT_TRUE(read) << error;
  const auto back = GameInProgress::fromNrbf(asObject(*read));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->board->asString(), model.board->asString());
  EXPECT_EQ(back->nextBoard->asString(), model.nextBoard->asString());
  // This is the single turn made in storeAGameInProgress.
  EXPECT_EQ(back->nextBoardQuarterTurns, 1);
  EXPECT_EQ(back->moveCount, static_cast<std::int32_t>(model.stats->moves.size()));
  EXPECT_EQ(back->stats->score, model.stats->score);
  EXPECT_EQ(back->stats->mergeCounts, model.stats->mergeCounts);
  EXPECT_TRUE(back->stats->moves.empty()) << "the moves are records of their own";
  EXPECT_TRUE(back->tutorial->hasFinished);
}

// The tutorial's three placements: its single 1 on the centre, the pair as it lies in row 3,
// the last pair turned once into the upright gap, where three 1s ripen.
struct TutorialMove {
  int rotations, x, y;
};
// In the third move the turned pair has its 1 at [1, 0] and its 2 at [1, 1]. Placed with its
// origin on (2, 2) they land on (3, 2) and (3, 3), where the 1 joins those on (2, 2) and (2, 3).
constexpr TutorialMove TUTORIAL[] = {{0, 2, 2}, {0, 1, 3}, {1, 2, 2}};

void playTutorialMove(GameModel& model, int step) {
  const TutorialMove& move = TUTORIAL[step];
  // The turns are applied to the piece as it is held now, so this must not be called for a piece
  // that has already been turned.
  for (int r = 0; r < move.rotations; ++r) model.RotatePiece();
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(move.x, move.y)) << "tutorial move " << step + 1;
  model.saveGameInProgress();
}

TEST_F(GameInProgressTest, TheTutorialQuitAfterEachMoveResumesAtItsStepAndStillRipens) {
  struct Case {
    int movesBeforeQuit;
    bool turnedBeforeQuit;  // the third piece already turned when the player left
  };
  // The third piece is tried both unturned and turned, because its position is part of what has to
  // come back. Quitting after three moves covers the game just after the tutorial.
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE("quit after " + std::to_string(c.movesBeforeQuit) + " moves" + (c.turnedBeforeQuit ? ", turned" : ""));
    // Without this, a case would resume the previous one's game instead of opening the tutorial
    // from its beginning.
    engine::PlayerPrefs::DeleteAll();
    GameModel first(21);
    first.InitModel();
    first.StartGame();
    for (int step = 0; step < c.movesBeforeQuit; ++step) playTutorialMove(first, step);
    if (c.turnedBeforeQuit) first.RotatePiece();
    first.saveModel();

    GameModel resumed(22);
    resumed.InitModel();
    ASSERT_TRUE(resumed.resumedGame());
    expectSameGame(resumed, first);
    resumed.StartGame();
    for (int step = c.movesBeforeQuit; step < 3; ++step) {
      // The resumed piece already lies turned. playTutorialMove would turn it a second time and it
      // would no longer fit the gap, so it is placed directly.
      if (c.turnedBeforeQuit && step == 2) {
        ASSERT_TRUE(resumed.PlayerPlacedPieceBoardOn(TUTORIAL[2].x, TUTORIAL[2].y));
      } else {
        playTutorialMove(resumed, step);
      }
    }
    // After a quit at three moves the loop above does not run, and these checks then read moves
    // that come entirely from the store.
    const auto& moves = resumed.stats->moves;
    ASSERT_EQ(moves.size(), 3u);
    ASSERT_EQ(moves[2]->merges.size(), 1u) << "the third move ripens three 1s";
    EXPECT_EQ(moves[2]->merges[0]->value, 1);
    EXPECT_EQ(moves[2]->merges[0]->count, 3);
    EXPECT_EQ(resumed.stats->score, 3);
    EXPECT_TRUE(resumed.state->tutorial->hasFinished);
    EXPECT_EQ(resumed.state->tutorial->tutorialStep, 3);
    EXPECT_EQ(rowsOf(*resumed.board), (ripen::test::ModelFixture::Rows{"00000", "00000", "00020", "02020", "00000"}));
  }
}

TEST_F(GameInProgressTest, AnEndedGameLeavesNothingToResume) {
  // Equal tiles do not touch on this board, and the last empty cell (4, 4) has two 2s beside it. A
  // 3 placed there fills the board without a merge, which ends the game.
  startOn({"12121", "21212", "12121", "21212", "12120"}, pieceOf(3));
  // Stored first, so that there is a game to be dropped when it ends.
  model.saveGameInProgress();
  ASSERT_TRUE(SecurePlayerPrefs::HasKey(GameModel::GAME_KEY));
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(4, 4));
  ASSERT_EQ(model.status, GameModelStatus::FINISHED);
  // Storing a finished game reports success although nothing is kept: neither the game nor the
  // move that ended it is in the store afterwards.
  EXPECT_TRUE(model.saveGameInProgress());
  EXPECT_FALSE(SecurePlayerPrefs::HasKey(GameModel::GAME_KEY));
  EXPECT_FALSE(SecurePlayerPrefs::HasKey(StoredGame::moveKey(0)));

  GameModel next(3);
  next.InitModel();
  EXPECT_FALSE(next.resumedGame());
  EXPECT_EQ(next.board->GetBoardPiecesCount(), 0);
  EXPECT_EQ(next.stats->moves.size(), 0u);
}

TEST_F(GameInProgressTest, ANewGameOrResetDropsTheStoredGameAndCommits) {
  const TempFolder folder;
  auto onDisk = engine::PreferenceStore::open(folder / "ripen.db");
  engine::PlayerPrefs::Scope bound(*onDisk);
  // Both ways of leaving a game run through the same steps, each beginning with a finished
  // tutorial and two stored moves.
  for (const auto& [name, leave] : std::vector<std::pair<const char*, std::function<void(GameModel&)>>>{
           {"a new game", [](GameModel& m) { m.InitModel(); }}, {"reset", [](GameModel& m) { m.Reset(); }}}) {
    finishTutorial();
    model.InitModel();
    model.StartGame();
    playTurns(model, 2);
    ASSERT_TRUE(SecurePlayerPrefs::HasKey(GameModel::GAME_KEY)) << name;
    leave(model);
    EXPECT_FALSE(model.resumedGame()) << name;
    // A second store opened on the same file shows what has been committed. Asking the bound store
    // would not tell a committed drop from a pending one.
    auto reader = engine::PreferenceStore::open(folder / "ripen.db");
    EXPECT_FALSE(reader->HasKey(storedGameKey())) << name << ": the drop is committed";
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_FALSE(reader->HasKey(SecurePlayerPrefs::GenerateMD5(StoredGame::moveKey(i)))) << name << ", move " << i;
    }
  }
}

TEST_F(GameInProgressTest, OnlyAStartedGameIsStored) {
  finishTutorial();
  // A result of true does not mean that a game was stored. Before InitModel, in INIT and when
  // STOPPED there is nothing to store, and the call succeeds without creating the key.
  EXPECT_TRUE(model.saveGameInProgress());
  model.InitModel();
  EXPECT_TRUE(model.saveGameInProgress());
  EXPECT_FALSE(SecurePlayerPrefs::HasKey(GameModel::GAME_KEY)) << "INIT";
  model.StartGame();
  model.StopGame();
  EXPECT_TRUE(model.saveGameInProgress());
  EXPECT_FALSE(SecurePlayerPrefs::HasKey(GameModel::GAME_KEY)) << "STOPPED";
}

TEST_F(GameInProgressTest, QuarterTurnsCountForThePieceUntilAnotherIsDealt) {
  startOn({"00000", "00000", "00000", "00000", "00000"}, pieceOf(1, 2));
  EXPECT_EQ(model.nextPieceQuarterTurns(), 0);
  // The count wraps after four turns: 1, 2, 3, 0, and 1 again.
  for (int expected : {1, 2, 3, 0, 1}) {
    model.RotatePiece();
    EXPECT_EQ(model.nextPieceQuarterTurns(), expected);
  }
  model.changeNextPiece();
  EXPECT_EQ(model.nextPieceQuarterTurns(), 0) << "a recycled piece";
  model.RotatePiece();
  // The count stood at 1 for the previous piece. Assigning a board past the model's own dealing
  // must still read 0, so the count belongs to one particular piece.
  model.nextBoard = pieceOf(3, 4);
  EXPECT_EQ(model.nextPieceQuarterTurns(), 0) << "a piece put in place directly";
}

std::string storedText(const std::string& key) { return engine::PlayerPrefs::GetString(SecurePlayerPrefs::GenerateMD5(key)); }

// A turn of the piece stores its quarter turns alone; the game record and the moves stay as the
// last placement wrote them, and a start resumes the piece as it was turned.
TEST_F(GameInProgressTest, ATurnOfThePieceStoresOnlyItsTurnsAndResumesTurned) {
  storeAGameInProgress();
  const std::string gameRecord = storedText(GameModel::GAME_KEY);
  for (int turns = 0; turns < 2; ++turns) {
    model.RotatePiece();
    ASSERT_TRUE(model.saveGameInProgress());
  }
  EXPECT_EQ(storedText(GameModel::GAME_KEY), gameRecord) << "the game record is not written again for a turn";
  ASSERT_TRUE(SecurePlayerPrefs::HasKey(StoredGame::TURN_KEY));
  {
    GameModel resumed(2);
    resumed.InitModel();
    ASSERT_TRUE(resumed.resumedGame());
    expectSameGame(resumed, model);
    EXPECT_EQ(resumed.nextPieceQuarterTurns(), 3);
    resumed.StartGame();
    resumed.RotatePiece();
    ASSERT_TRUE(resumed.saveGameInProgress());
    EXPECT_EQ(storedText(GameModel::GAME_KEY), gameRecord) << "a resumed game's turn amends the same record";
    model.RotatePiece();
  }
  GameModel again(3);
  again.InitModel();
  ASSERT_TRUE(again.resumedGame());
  expectSameGame(again, model);

  playTurns(model, 1);
  EXPECT_NE(storedText(GameModel::GAME_KEY), gameRecord) << "a placement writes the game";
  GameModel afterPlacement(4);
  afterPlacement.InitModel();
  ASSERT_TRUE(afterPlacement.resumedGame());
  expectSameGame(afterPlacement, model);
  EXPECT_EQ(afterPlacement.nextPieceQuarterTurns(), 0) << "the turns of the placed piece do not carry over";
}

// Whatever changes the game besides a turn of its piece writes the whole game record.
TEST_F(GameInProgressTest, AnythingButATurnWritesTheGameRecord) {
  const std::vector<std::pair<const char*, std::function<void(GameModel&)>>> changes = {
      {"a placement", [](GameModel& m) { playTurns(m, 1); }},
      {"a recycle", [](GameModel& m) { m.changeNextPiece(); }},
      {"a tile set outside a turn", [](GameModel& m) { m.board->setPiece(4, 4, std::make_shared<GamePiece>(5)); }},
      {"another piece put in place", [](GameModel& m) { m.nextBoard = pieceOf(4, 5); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    engine::PlayerPrefs::DeleteAll();
    storeAGameInProgress();
    model.RotatePiece();
    ASSERT_TRUE(model.saveGameInProgress());
    const std::string gameRecord = storedText(GameModel::GAME_KEY);
    change(model);
    ASSERT_TRUE(model.saveGameInProgress());
    EXPECT_NE(storedText(GameModel::GAME_KEY), gameRecord);
    GameModel resumed(2);
    resumed.InitModel();
    ASSERT_TRUE(resumed.resumedGame());
    expectSameGame(resumed, model);
  }
}

// A turn record that does not go with the stored game record (which another build may have
// written after it, without one) or cannot be read leaves the piece as the game record has it,
// and the game still resumes.
TEST_F(GameInProgressTest, ATurnRecordThatDoesNotFitTheGameRecordIsPassedOver) {
  const struct {
    const char* name;
    std::function<void(const GameInProgress& asStored)> apply;
    bool keptAside;
  } cases[] = {
      {"the game record written again without one",
       [](const GameInProgress& asStored) {
         SecurePlayerPrefs::SetObject(GameModel::GAME_KEY, asStored.toNrbf(), password());
       },
       false},
      {"not a turn of the piece",
       [](const GameInProgress&) { SecurePlayerPrefs::SetString(StoredGame::TURN_KEY, "3", password()); }, true},
      {"quarter turns out of range",
       [](const GameInProgress&) {
         SecurePlayerPrefs::SetString(StoredGame::TURN_KEY, SecurePlayerPrefs::storedDigest(GameModel::GAME_KEY) + " 4",
                                      password());
       },
       true},
      {"wrong password",
       [](const GameInProgress&) { SecurePlayerPrefs::SetString(StoredGame::TURN_KEY, "x 1", "not the game password"); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::PlayerPrefs::DeleteAll();
    storeAGameInProgress();
    GameInProgress asStored = storedGame();
    asStored.nextBoard = std::make_shared<GameBoard>(*model.nextBoard);
    const std::string piece = model.nextBoard->asString();
    model.RotatePiece();
    ASSERT_TRUE(model.saveGameInProgress());
    c.apply(asStored);
    ASSERT_TRUE(SecurePlayerPrefs::Save());
    const std::string turnRecord = storedText(StoredGame::TURN_KEY);

    GameModel resumed(2);
    resumed.InitModel();
    ASSERT_TRUE(resumed.resumedGame());
    EXPECT_EQ(resumed.nextBoard->asString(), piece);
    EXPECT_EQ(resumed.nextPieceQuarterTurns(), 1);
    EXPECT_EQ(resumed.board->asString(), model.board->asString());
    resumed.StartGame();
    resumed.RotatePiece();
    ASSERT_TRUE(resumed.saveGameInProgress());
    const auto kept = store->keptAside();
    EXPECT_EQ(std::any_of(kept.begin(), kept.end(),
                          [&](const engine::PreferenceStore::KeptValue& value) { return value.value == turnRecord; }),
              c.keptAside);
  }
}

TEST_F(GameInProgressTest, ANewGameDropsTheTurnRecordWithTheGame) {
  storeAGameInProgress();
  model.RotatePiece();
  ASSERT_TRUE(model.saveGameInProgress());
  model.InitModel();
  EXPECT_FALSE(SecurePlayerPrefs::HasKey(GameModel::GAME_KEY));
  EXPECT_FALSE(SecurePlayerPrefs::HasKey(StoredGame::TURN_KEY));
}

// What a damaged or inconsistent stored game does to a start: a new game, a log line, and the
// other records as they were.
TEST_F(GameInProgressTest, AStoredGameThatCannotGoOnGivesANewGameAndKeepsTheOtherRecords) {
  using Change = std::function<void(GameInProgress&)>;
  // Stores a well-formed record with the right password but altered contents, so that it can be
  // read and has to be refused by the checks on the game itself.
  const auto storeChanged = [this](const Change& change) {
    GameInProgress game = storedGame();
    // The record shares the model's board, and several changes set a tile on it. The copy keeps
    // the running game as it was.
    game.board = std::make_shared<GameBoard>(*game.board);
    change(game);
    SecurePlayerPrefs::SetObject(GameModel::GAME_KEY, game.toNrbf(), password());
  };
  const auto raw = [](std::function<std::string(std::string)> damage) {
    // Returns an action to be run later. The text must be fetched when the damage is applied,
    // because no game has been stored yet while the table is being built.
    return [damage] {
      const std::string text = engine::PlayerPrefs::GetString(storedGameKey());
      engine::PlayerPrefs::SetString(storedGameKey(), damage(text));
    };
  };
  struct Damage {
    const char* name;
    std::function<void()> apply;
    const char* reason;  // the record's own log line, where it can be read
  };
  // A null reason marks damage that keeps the record from being opened, so just the general log
  // line is expected. The other cases name the exact check that refuses the game.
  const std::vector<Damage> damages = {
      {"flipped characters", raw([](std::string t) {
         // Every seventh character from index 12 is changed, leaving the last four alone. An A
         // becomes B and anything else A, so a touched character always differs but is still a
         // Base64 letter. The text must be longer than 16 characters for this to change anything.
         for (std::size_t i = 12; i < t.size() - 4; i += 7) t[i] = t[i] == 'A' ? 'B' : 'A';
         return t;
       }), nullptr},
      {"truncated", raw([](std::string t) { return t.substr(0, t.size() / 2); }), nullptr},
      {"not Base64", raw([](std::string) { return std::string("this is *not* Base64!"); }), nullptr},
      {"wrong password",
       [this] { SecurePlayerPrefs::SetObject(GameModel::GAME_KEY, storedGame().toNrbf(), "not the game password"); },
       nullptr},
      {"a record of another class",
       [] { SecurePlayerPrefs::SetObject(GameModel::GAME_KEY, GameState().toNrbf(), password()); },
       "the stored record is a Quillmoor.Ripened.GameState"},
      {"a tile value out of range",
       [&] { storeChanged([](GameInProgress& g) { g.board->setPiece(4, 4, std::make_shared<GamePiece>(9)); }); },
       "the board holds a tile of value 9 on (4, 4)"},
      {"a blocker after the tutorial",
       [&] { storeChanged([](GameInProgress& g) { g.board->setPiece(4, 4, std::make_shared<GamePiece>(-1)); }); },
       "the board holds a tile of value -1"},
      {"a board of another size",
       [&] { storeChanged([](GameInProgress& g) { g.board = std::make_shared<GameBoard>(4); }); },
       "the board is 4 cells wide"},
      {"a piece that fits nowhere",
       [&] { storeChanged([](GameInProgress& g) { g.board = boardOf({"12121", "21212", "12121", "21212", "12121"}); }); },
       "the piece to place fits nowhere on the board"},
      {"quarter turns that do not match the piece",
       [&] { storeChanged([](GameInProgress& g) { g.nextBoardQuarterTurns = 2; }); },
       "the piece to place is no dealt piece turned 2 times"},
      {"quarter turns out of range",
       [&] { storeChanged([](GameInProgress& g) { g.nextBoardQuarterTurns = 4; }); },
       "the piece to place has 4 quarter turns"},
      {"a piece tile out of range",
       [&] { storeChanged([](GameInProgress& g) { g.nextBoard = pieceOf(8); }); },
       "the piece to place holds a tile of value 8"},
      {"a score that disagrees with the moves",
       [&] {
         storeChanged([](GameInProgress& g) {
           // storeChanged copies the board but not the statistics, so they are copied here before
           // the score is altered.
           g.stats = std::make_shared<GameStats>(*g.stats);
           g.stats->score += 1;
         });
       },
       "the score, merge counts or combos disagree with the moves"},
      {"merge counts that disagree with the moves",
       [&] {
         storeChanged([](GameInProgress& g) {
           // Copied for the same reason; the score stays right, so the merge counts alone disagree
           // with the moves.
           g.stats = std::make_shared<GameStats>(*g.stats);
           g.stats->mergeCounts[0] += 3;
         });
       },
       "the score, merge counts or combos disagree with the moves"},
      {"no statistics", [&] { storeChanged([](GameInProgress& g) { g.stats = nullptr; }); },
       "a part of the game is missing"},
      {"a missing move", [] { SecurePlayerPrefs::DeleteKey(StoredGame::moveKey(3)); }, "move 3 is missing"},
      {"a damaged move",
       [] { SecurePlayerPrefs::SetObject(StoredGame::moveKey(2), GameState().toNrbf(), password()); },
       "move 2 cannot be read: expected Quillmoor.Ripened.GameMove, found Quillmoor.Ripened.GameState"},
      {"a move count beyond the stored moves", [&] { storeChanged([](GameInProgress& g) { g.moveCount += 1; }); },
       "move 8 is missing"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    engine::PlayerPrefs::DeleteAll();
    storeAGameInProgress();
    // Level 4 and high score 999 are values a new progress record would not have, so progress that
    // was replaced instead of kept would be noticed.
    model.state->level = 4;
    model.state->highScore = 999;
    model.saveModel();
    const std::string statsBefore = SecurePlayerPrefs::GetString(GameModel::STATS_KEY, password());
    damage.apply();
    SecurePlayerPrefs::Save();
    // Taken after the damage, this is the text that must stay in place and later be kept aside.
    // Where a move was damaged instead, it is the unchanged game record.
    const std::string damagedBytes = engine::PlayerPrefs::GetString(storedGameKey());

    // Capturing starts after the damage, so the lines belong to reading the game and to what
    // follows in this round.
    engine::Debug::Capture log;
    GameModel fresh(3);
    fresh.InitModel();
    EXPECT_FALSE(fresh.resumedGame());
    EXPECT_EQ(fresh.board->GetBoardPiecesCount(), 0);
    EXPECT_TRUE(fresh.stats->moves.empty());
    EXPECT_TRUE(log.contains("GameModel: the stored game in progress (_currentGame) cannot be read; it counts as absent"));
    if (damage.reason) {
      EXPECT_TRUE(log.contains(std::string("GameInProgress: the stored game cannot go on: ") + damage.reason));
    }
    // The log explains what is wrong with a record, and must not give away the password it was
    // stored with.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(password()), std::string::npos) << line;
    fresh.StartGame();
    EXPECT_EQ(ripen::test::EventRecorder::pieceText(fresh.nextBoard), "1+2") << "the first piece of a new game";

    EXPECT_EQ(fresh.state->level, 4) << "the progress is intact";
    EXPECT_EQ(fresh.state->highScore, 999);
    EXPECT_EQ(SecurePlayerPrefs::GetString(GameModel::STATS_KEY, password()), statsBefore) << "the statistics are intact";
    // InitModel and StartGame have both run by now, and neither may overwrite or delete the text
    // that could not be used.
    EXPECT_EQ(engine::PlayerPrefs::GetString(storedGameKey()), damagedBytes) << "left until a new game is stored";

    // This is the first store after the damage and the point where the old text is replaced, so it
    // must have been set aside by the time the call returns.
    ASSERT_TRUE(fresh.saveGameInProgress());
    const auto kept = store->keptAside();
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const engine::PreferenceStore::KeptValue& value) {
      return value.key == storedGameKey() && value.value == damagedBytes;
    })) << "the damaged game is kept aside before the new one replaces it";
  }
}

}  // namespace
