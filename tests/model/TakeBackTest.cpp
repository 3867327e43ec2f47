#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/SecurePlayerPrefs.h"
#include "model/StoredGame.h"
#include "tests/model/ModelFixture.h"

namespace {

using Quillmoor::Ripened::BoardPtr;
using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GamePiece;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::PlayerStatistics;
using Quillmoor::Ripened::SecurePlayerPrefs;
using Quillmoor::Ripened::StoredGame;
using ripen::test::pieceOf;
using ripen::test::rowsOf;
using Figure = PlayerStatistics::Figure;

// What a take-back has to bring back.
struct Game {
  std::vector<std::string> rows;
  BoardPtr piece;
  std::string pieceText;
  std::int32_t quarterTurns;
  std::int32_t score, maxCombo, comboCount, wonCoins, highScore;
  std::array<std::int32_t, 7> mergeCounts;
  std::size_t moves;

  static Game of(const GameModel& model) {
    const auto& stats = *model.stats;
    return {rowsOf(*model.board), model.nextBoard,     model.nextBoard->asString(), model.nextPieceQuarterTurns(),
            stats.score,          stats.maxCombo,      stats.comboCount,            stats.getWonCoins(),
            model.state->highScore, stats.mergeCounts, stats.moves.size()};
  }
};

void expectSame(const Game& now, const Game& before) {
  EXPECT_EQ(now.rows, before.rows);
  EXPECT_EQ(now.piece, before.piece) << "the very piece that was placed";
  EXPECT_EQ(now.pieceText, before.pieceText) << "lying as it was placed";
  EXPECT_EQ(now.quarterTurns, before.quarterTurns);
  EXPECT_EQ(now.score, before.score);
  EXPECT_EQ(now.maxCombo, before.maxCombo);
  EXPECT_EQ(now.comboCount, before.comboCount);
  EXPECT_EQ(now.wonCoins, before.wonCoins);
  EXPECT_EQ(now.highScore, before.highScore);
  EXPECT_EQ(now.mergeCounts, before.mergeCounts);
  EXPECT_EQ(now.moves, before.moves);
}

class TakeBackTest : public ripen::test::ModelFixture {
 protected:
  // A game with take-backs offered on the rows above, after a first turn that merged the three
  // 1s of the bottom row (3 points, 6 coins); the high score is 4.
  void startAfterAMerge(std::vector<std::string> top) {
    top.resize(3, "00000");
    top.push_back("00000");
    top.push_back("00011");
    startOn(top, pieceOf(1));
    model.offerTakeBacks(true);
    model.state->highScore = 4;
    ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(2, 4));
    ASSERT_EQ(model.stats->score, 3);
  }

  // Places `piece` turned `turns` times on (x, y) and stores the turn, as a front end does.
  void drop(BoardPtr piece, int turns, int x, int y) {
    model.nextBoard = std::move(piece);
    for (int i = 0; i < turns; ++i) model.RotatePiece();
    ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(x, y));
    ASSERT_TRUE(model.saveGameInProgress());
  }
};

TEST_F(TakeBackTest, ATakeBackBringsBackTheGameAsItWasBeforeTheDrop) {
  struct Case {
    const char* name;
    std::vector<std::string> top;
    BoardPtr piece;
    int turns, x, y;
  };
  const std::vector<Case> cases = {
      {"a plain drop, turned", {}, pieceOf(1, 2), 1, 0, 0},
      {"a merge", {"33000"}, pieceOf(3), 0, 2, 0},
      {"a combo", {"22000", "00033"}, pieceOf(2, 3), 0, 2, 0},
      {"an explosion", {"EE000", "12300"}, pieceOf(7), 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startAfterAMerge(c.top);
    model.nextBoard = c.piece;
    for (int i = 0; i < c.turns; ++i) model.RotatePiece();
    const Game before = Game::of(model);
    ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(c.x, c.y));
    ASSERT_NE(rowsOf(*model.board), before.rows);
    ASSERT_TRUE(model.canTakeBack());
    const BoardPtr boardObject = model.board;
    recorder.clear();

    ASSERT_TRUE(model.takeBackLastDrop());
    expectSame(Game::of(model), before);
    EXPECT_EQ(model.board, boardObject) << "the board is restored in place";
    EXPECT_EQ(recorder.events, std::vector<std::string>{"onNextPiece(" + ripen::test::EventRecorder::pieceText(c.piece) + ")"});
    EXPECT_TRUE(model.hasTakeBacks());
    EXPECT_FALSE(model.canTakeBack());
  }
}

TEST_F(TakeBackTest, TheHighScoreOfATakenBackDropIsTakenBackWithItAndStored) {
  startAfterAMerge({"33000"});
  drop(pieceOf(3), 0, 2, 0);
  ASSERT_GT(model.state->highScore, 4);
  ASSERT_TRUE(model.saveModel());  // a pause stored the raised high score
  ASSERT_TRUE(model.takeBackLastDrop());
  EXPECT_EQ(model.state->highScore, 4);
  GameModel reader(9);
  reader.loadState();
  ASSERT_TRUE(reader.state);
  EXPECT_EQ(reader.state->highScore, 4);
}

TEST_F(TakeBackTest, NothingIsTakenBackWhereNoDropOfThisTurnCanBe) {
  struct Refusal {
    const char* name;
    std::function<void()> play;
  };
  const std::vector<Refusal> refusals = {
      {"with take-backs not offered", [this] {
         model.offerTakeBacks(false);
         drop(pieceOf(1, 2), 0, 0, 0);
       }},
      {"when they were switched off after the drop", [this] {
         drop(pieceOf(1, 2), 0, 0, 0);
         model.offerTakeBacks(false);
         model.offerTakeBacks(true);
       }},
      {"after the recycle bin", [this] {
         drop(pieceOf(1, 2), 0, 0, 0);
         model.changeNextPiece();
       }},
      {"after the magic wand", [this] {
         drop(pieceOf(1, 2), 0, 0, 0);
         model.upgradePiece(0, 0);
       }},
      {"twice in a turn", [this] {
         drop(pieceOf(1, 2), 0, 0, 0);
         ASSERT_TRUE(model.takeBackLastDrop());
         drop(model.nextBoard, 0, 0, 1);
       }},
      {"after the way home", [this] {
         drop(pieceOf(1, 2), 0, 0, 0);
         model.leaveGame();
         model.StartGame();
       }},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    startAfterAMerge({});
    refusal.play();
    const Game before = Game::of(model);
    EXPECT_FALSE(model.canTakeBack());
    recorder.clear();
    EXPECT_FALSE(model.takeBackLastDrop());
    expectSame(Game::of(model), before);
    EXPECT_TRUE(recorder.events.empty());
  }
}

TEST_F(TakeBackTest, TheTurnAfterATakenBackOneCanBeTakenBackAgain) {
  startAfterAMerge({});
  drop(pieceOf(1, 2), 0, 0, 0);
  ASSERT_TRUE(model.takeBackLastDrop());
  drop(model.nextBoard, 0, 0, 1);
  model.nextBoard = pieceOf(3);
  const Game before = Game::of(model);
  drop(model.nextBoard, 0, 4, 0);
  EXPECT_TRUE(model.takeBackLastDrop());
  expectSame(Game::of(model), before);
}

TEST_F(TakeBackTest, NeitherTheEndOfAGameNorTheTutorialCanBeTakenBack) {
  startOn({"12121", "21212", "12121", "21212", "12120"}, pieceOf(3));
  model.offerTakeBacks(true);
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(4, 4));
  ASSERT_EQ(model.status, Status::FINISHED);
  EXPECT_FALSE(model.takeBackLastDrop());
  EXPECT_EQ(model.status, Status::FINISHED);

  GameModel learner(3);
  learner.setStorage(GameModel::Storage::None);
  learner.offerTakeBacks(true);
  learner.InitModel();
  learner.StartGame();
  ASSERT_FALSE(learner.state->tutorial->hasFinished);
  ASSERT_TRUE(learner.PlayerPlacedPieceBoardOn(2, 2));
  EXPECT_FALSE(learner.canTakeBack());
  EXPECT_FALSE(learner.takeBackLastDrop());
}

// The store holds the game as it was taken back: a start right after resumes it, without the
// taken-back move, still knowing that its turn was taken back once.
TEST_F(TakeBackTest, AStartRightAfterATakeBackResumesTheTakenBackGame) {
  startAfterAMerge({"33000"});
  ASSERT_TRUE(model.saveGameInProgress());
  drop(pieceOf(3, 1), 1, 1, 0);
  ASSERT_GT(model.stats->score, 3);
  ASSERT_TRUE(SecurePlayerPrefs::HasKey(StoredGame::moveKey(1)));
  ASSERT_TRUE(model.takeBackLastDrop());
  ASSERT_TRUE(model.saveGameInProgress());
  EXPECT_FALSE(SecurePlayerPrefs::HasKey(StoredGame::moveKey(1))) << "the taken-back move is not left behind";

  GameModel resumed(21);
  resumed.offerTakeBacks(true);
  resumed.InitModel();
  ASSERT_TRUE(resumed.resumedGame());
  expectSame(Game::of(resumed), [&] {
    Game taken = Game::of(model);
    taken.piece = resumed.nextBoard;  // read back as a piece of its own
    return taken;
  }());
  EXPECT_TRUE(resumed.hasTakeBacks());
  resumed.StartGame();
  EXPECT_EQ(resumed.nextPieceQuarterTurns(), 1);
  ASSERT_TRUE(resumed.PlayerPlacedPieceBoardOn(1, 0));
  EXPECT_FALSE(resumed.canTakeBack()) << "still the turn that was taken back";
}

TEST_F(TakeBackTest, ATakeBackRecordWrittenForAnotherGameRecordIsPassedOver) {
  startAfterAMerge({});
  drop(pieceOf(1, 2), 0, 0, 0);
  ASSERT_TRUE(model.takeBackLastDrop());
  ASSERT_TRUE(model.saveGameInProgress());
  ASSERT_TRUE(SecurePlayerPrefs::HasKey(StoredGame::TAKE_BACK_KEY));
  // A build without take-backs stores the game again, a tile more on its board, and leaves the
  // record as it was.
  auto board = std::make_shared<GameBoard>(*model.board);
  board->setPiece(4, 0, std::make_shared<GamePiece>(5));
  std::size_t stored = model.stats->moves.size();
  StoredGame::stage({board, model.nextBoard, 0, model.stats, static_cast<std::int32_t>(stored), model.state->tutorial}, stored);
  ASSERT_TRUE(SecurePlayerPrefs::Save());
  ASSERT_TRUE(SecurePlayerPrefs::HasKey(StoredGame::TAKE_BACK_KEY));

  GameModel resumed(21);
  resumed.InitModel();
  ASSERT_TRUE(resumed.resumedGame());
  EXPECT_FALSE(resumed.hasTakeBacks());
}

TEST_F(TakeBackTest, AFinishedGameWithATakeBackIsCountedAsOne) {
  const std::vector<std::string> lastCorner{"12121", "21212", "12121", "21212", "12100"};
  const auto finish = [&](GameModel& game) {
    game.nextBoard = pieceOf(3);
    ASSERT_TRUE(game.PlayerPlacedPieceBoardOn(3, 4));
    game.nextBoard = pieceOf(3);
    ASSERT_TRUE(game.PlayerPlacedPieceBoardOn(4, 4));
    ASSERT_EQ(game.status, Status::FINISHED);
  };
  startOn(lastCorner);
  model.offerTakeBacks(true);
  drop(pieceOf(3), 0, 3, 4);
  ASSERT_TRUE(model.takeBackLastDrop());
  ASSERT_TRUE(model.saveGameInProgress());
  {
    GameModel resumed(21);  // the take-back outlives a start of the program
    resumed.InitModel();
    resumed.StartGame();
    finish(resumed);
  }
  EXPECT_FALSE(SecurePlayerPrefs::HasKey(StoredGame::TAKE_BACK_KEY)) << "dropped with the game";
  GameModel next(22);
  next.InitModel(description(lastCorner));
  next.StartGame();
  finish(next);

  GameModel reader(23);
  const PlayerStatistics& figures = reader.lifetimeStatistics();
  EXPECT_EQ(figures.figure(Figure::GAMES_PLAYED), 2);
  EXPECT_EQ(figures.figure(Figure::TAKE_BACK_GAMES), 1);
}

}  // namespace
