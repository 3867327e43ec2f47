#include <gtest/gtest.h>

#include "engine/log/Debug.h"
#include "foundation/SecurePlayerPrefs.h"
#include "model/BoardDescriptionError.h"
#include "platform/BuildSettings.h"
#include "tests/model/ModelFixture.h"

namespace {

using Quillmoor::Ripened::BoardDescriptionError;
using Quillmoor::Ripened::GameState;
using Quillmoor::Ripened::SecurePlayerPrefs;
using ripen::test::pieceOf;
using ripen::test::rowsOf;

using GameModelTest = ripen::test::ModelFixture;

// 1s and 2s alternate, so equal tiles do not touch. The one empty cell (4, 4) has a 2 above and a
// 2 to the left, and a 3 fills it without merging.
const std::vector<std::string> FULL_BUT_ONE = {"12121", "21212", "12121", "21212", "1212" "0"};

// Reads the progress from the store instead of from the model, so it shows what was actually
// saved.
std::shared_ptr<GameState> storedState() {
  return SecurePlayerPrefs::GetObject<GameState>("_currentState", platform::BuildSettings::statePassword());
}

TEST_F(GameModelTest, AFreshInstallStoresNewProgressAndOpensTheTutorialOnTheCentre) {
  EXPECT_FALSE(SecurePlayerPrefs::HasKey("_currentState"));
  model.InitModel();
  const auto stored = storedState();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->level, 1);
  EXPECT_FALSE(stored->tutorial->hasFinished);
  // B is a blocker. The single gap at (2, 2) is what forces the first placement.
  EXPECT_EQ(rowsOf(*model.board), (Rows{"BBBBB", "BBBBB", "BB0BB", "BBBBB", "BBBBB"}));

  model.StartGame();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onGameStateChange(1)", "onGameStateChange(2)", "onNextPiece(1)"}));
  // The range starts at -1 because a piece's origin may lie outside the grid. The tutorial's first
  // piece has its tile at [0, 0], so its origin is the gap itself.
  for (int x = -1; x < 5; ++x) {
    for (int y = -1; y < 5; ++y) EXPECT_EQ(model.isValidMove(x, y), x == 2 && y == 2) << x << "," << y;
  }
}

TEST_F(GameModelTest, TheTutorialScriptsThreePlacementsAndThenDealsNormalPieces) {
  model.InitModel();
  model.StartGame();
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(2, 2));
  EXPECT_EQ(model.status, Status::STARTED) << "a full board does not end the tutorial";
  // The placement fills the single gap, and two new ones open in row 3 for the pair that follows.
  EXPECT_EQ(rowsOf(*model.board), (Rows{"BBBBB", "BBBBB", "BB1BB", "B00BB", "BBBBB"}));
  EXPECT_EQ(recorder.pieceText(model.nextBoard), "2+1");

  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(1, 3));
  EXPECT_EQ(rowsOf(*model.board), (Rows{"BBBBB", "BBBBB", "BB10B", "B210B", "BBBBB"}));
  EXPECT_EQ(recorder.pieceText(model.nextBoard), "1+2");
  // Lying flat, the pair would cover (3, 2) and the blocker on (4, 2).
  EXPECT_FALSE(model.isValidMove(3, 2)) << "the pair must be turned to fit the gap";
  model.RotatePiece();
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(2, 2));

  // The 1 lands on (3, 2) and ripens there with the two other 1s into a 2. The pair's own 2 lies
  // below it on (3, 3), the earlier one stays on (1, 3), and the blockers are gone.
  EXPECT_EQ(rowsOf(*model.board), (Rows{"00000", "00000", "00020", "02020", "00000"}));
  EXPECT_TRUE(model.state->tutorial->hasFinished);
  EXPECT_EQ(model.state->tutorial->tutorialStep, 3);
  EXPECT_TRUE(storedState()->tutorial->hasFinished);
  for (const auto& v : model.nextBoard->GetBoardDistinctValues()) EXPECT_TRUE(v >= 1 && v <= 2) << v;

  const auto placement = [&] {
    for (int x = -1; x < 5; ++x)
      for (int y = -1; y < 5; ++y)
        if (model.isValidMove(x, y)) return std::pair{x, y};
    // Stands for no placement found. It lies far off the board, so the assertion below fails
    // instead of placing anything.
    return std::pair{-9, -9};
  }();
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(placement.first, placement.second));
  // An ordinary placement after the tutorial no longer advances the step.
  EXPECT_EQ(model.state->tutorial->tutorialStep, 3);
}

TEST_F(GameModelTest, AWandUseDuringTheTutorialStillLeadsOutOfIt) {
  // The wand counts as a tutorial placement without dealing, so the held piece's placement
  // takes the step past 3.
  model.InitModel();
  model.StartGame();
  model.PlayerPlacedPieceBoardOn(2, 2);
  model.PlayerPlacedPieceBoardOn(1, 3);
  // The 1 on (2, 2) becomes a 2, so the third piece's 1 will find just one other 1 and nothing
  // ripens.
  model.upgradePiece(2, 2);
  EXPECT_EQ(model.state->tutorial->tutorialStep, 3);
  EXPECT_FALSE(model.state->tutorial->hasFinished);
  model.RotatePiece();
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(2, 2));
  EXPECT_TRUE(model.state->tutorial->hasFinished);
  // The 2 on (1, 3) is met first in the column scan, then the 1 on (2, 3). The value -1 is absent,
  // so the blockers have been removed although the step went past 3.
  EXPECT_EQ(model.board->GetBoardDistinctValues(), (std::vector<int>{2, 1}));
}

TEST_F(GameModelTest, StoredProgressAtTheTutorialsEndWithOnlyBlockersDealsTheFirstPiece) {
  GameState state;
  // Step 3 with the tutorial still unfinished, and no game stored beside it. Starting must finish
  // the tutorial and clear the blockers.
  state.tutorial->tutorialStep = 3;
  SecurePlayerPrefs::SetObject("_currentState", state.toNrbf(), platform::BuildSettings::statePassword());
  model.InitModel();
  model.StartGame();
  EXPECT_TRUE(model.state->tutorial->hasFinished);
  EXPECT_EQ(model.board->GetBoardPiecesCount(), 0);
  EXPECT_EQ(recorder.pieceText(model.nextBoard), "1+2");
}

TEST_F(GameModelTest, WithOneEmptyCellLeftTheDealtPieceIsAlwaysASingleTile) {
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    // The source has to be set before startOn, which deals the piece that is checked.
    model.setRandomSource(std::make_shared<Quillmoor::Ripened::RandomSource>(seed));
    startOn(FULL_BUT_ONE);
    EXPECT_EQ(model.nextBoard->GetBoardPiecesCount(), 1) << seed;
  }
}

TEST_F(GameModelTest, FillingTheBoardEndsTheGameAndTurnsExperienceIntoLevels) {
  struct Case {
    float progress;
    int merged;
    int levelGain;
    float progressAfter;
  };
  // The expected numbers add a thousandth of a level per merged tile: 0.9 and 250 tiles give 1.15,
  // one level and 0.15 left over. 2000 tiles give two levels at once, and 10 tiles add 0.01.
  const Case cases[] = {{0.9f, 250, 1, 0.15f}, {0.0f, 2000, 2, 0.0f}, {0.25f, 10, 0, 0.26f}};
  for (const Case& c : cases) {
    startOn(FULL_BUT_ONE, pieceOf(3));
    model.state->levelProgress = c.progress;
    model.state->level = 4;
    // Set directly instead of being played, so that the merged total is known. The 3 placed below
    // merges with nothing and leaves it unchanged.
    model.stats->mergeCounts = {c.merged, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(4, 4));
    EXPECT_EQ(model.status, Status::FINISHED);
    // The change of status is sent before the placement that caused it, and no next piece is
    // dealt.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"onGameStateChange(3)", "onPiecePlaced(4,4)"}));
    EXPECT_EQ(model.state->level, 4 + c.levelGain) << c.merged;
    EXPECT_FLOAT_EQ(model.state->levelProgress, c.progressAfter) << c.merged;
    const auto stored = storedState();
    EXPECT_EQ(stored->level, 4 + c.levelGain);
    EXPECT_TRUE(SecurePlayerPrefs::HasKey("_currentStats"));
  }
}

TEST_F(GameModelTest, APlacementThatFreesCellsOnAFullBoardGoesOn) {
  // The 1 placed on (4, 4) joins those on (4, 3), (3, 3) and (4, 2). The board is full for a
  // moment, but whether the game ends is decided after merging has freed three cells.
  startOn({"12121", "21212", "12121", "21211", "1212" "0"}, pieceOf(1));
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(4, 4));
  EXPECT_EQ(model.status, Status::STARTED);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onBeforeMerge(1x4)", "onAfterMerge(1x4)", "onHighscore(5)",
                                                       "onNextPiece(" + recorder.pieceText(model.nextBoard) + ")",
                                                       "onPiecePlaced(4,4)"}));
}

TEST_F(GameModelTest, AWholeTurnSendsMergesThenHighScoreThenTheNextPieceThenThePlacement) {
  // The pair covers (1, 2) and (2, 2). Its 1 joins the two 1s in column 0 and its 3 the two 3s on
  // the right, so one placement makes two merges.
  startOn({"00000", "00000", "10033", "10000", "00000"}, pieceOf(1, 3));
  model.state->highScore = 10;
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(1, 2));
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"onBeforeMerge(1x3)", "onAfterMerge(1x3)", "onBeforeMerge(3x3)", "onAfterMerge(3x3)",
                                      "onComboStreak(2)", "onHighscore(24)",
                                      "onNextPiece(" + recorder.pieceText(model.nextBoard) + ")", "onPiecePlaced(1,2)"}));
  EXPECT_EQ(model.state->highScore, 24);
  ASSERT_EQ(recorder.moves.size(), 1u);
  // The listener receives the very move object that the statistics keep, not a copy of it.
  EXPECT_EQ(recorder.moves[0], model.stats->moves.back());
  EXPECT_EQ(recorder.moves[0]->merges.size(), 2u);
  // The longest streak is 2, while comboCount has counted this turn once.
  EXPECT_EQ(model.stats->maxCombo, 2);
  EXPECT_EQ(model.stats->comboCount, 1);
}

TEST_F(GameModelTest, ARefusedPlacementChangesNothingAndSendsNothing) {
  startOn({"00000", "00000", "00300", "00000", "00000"}, pieceOf(1, 2));
  const std::string before = model.board->asString();
  // In turn: the second tile would leave the board, the second and then the first tile would land
  // on the 3, the first tile would be left of the board, and the last two lie wholly outside.
  for (auto [x, y] : {std::pair{4, 0}, {1, 2}, {2, 2}, {-1, 0}, {0, 5}, {7, 7}}) {
    EXPECT_FALSE(model.PlayerPlacedPieceBoardOn(x, y)) << x << "," << y;
  }
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_EQ(model.board->asString(), before);
  EXPECT_TRUE(model.stats->moves.empty());
}

TEST_F(GameModelTest, TheWandRefusesEmptyCellsOffBoardCellsETilesAndBlockers) {
  startOn({"E0000", "00000", "00000", "00000", "00000"});
  const auto held = model.nextBoard;
  // An E tile, an empty cell and three cells off the board; a refused wand sends its failure with
  // the coordinates as they were given and nothing else.
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {5, 0}, {-1, 3}, {2, 9}}) {
    recorder.clear();
    model.upgradePiece(x, y);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"onMagicWandFailed(" + std::to_string(x) + "," + std::to_string(y) + ")"}));
  }
  model.board->setPiece(3, 3, std::make_shared<Quillmoor::Ripened::GamePiece>(-1));
  recorder.clear();
  model.upgradePiece(3, 3);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onMagicWandFailed(3,3)"}));
  EXPECT_EQ(model.board->pieces(3, 3)->value, -1);
  EXPECT_EQ(model.nextBoard, held);
  EXPECT_TRUE(model.stats->moves.empty());
}

TEST_F(GameModelTest, TheWandUpgradesATileAsATurnOfItsOwnAndKeepsTheHeldPiece) {
  startOn({"60000", "00000", "00000", "02000", "21000"}, pieceOf(4, 5));
  const auto held = model.nextBoard;
  model.upgradePiece(0, 0);
  // A 6 becomes a 7, the top tile, which the wand refuses to raise any further. Nothing merges, so
  // no high score is sent.
  EXPECT_EQ(model.board->pieces(0, 0)->value, 7);
  EXPECT_EQ(model.nextBoard, held);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onMagicWandBeforePlaced(0,0)", "onPiecePlaced(0,0)",
                                                       "onMagicWandPlaced(0,0)"}));
  EXPECT_EQ(recorder.boards[0], "60000\r\n00000\r\n00000\r\n02000\r\n21000\r\n") << "the old tile is still there";
  ASSERT_EQ(model.stats->moves.size(), 1u);
  // The wand's turn is recorded as a move with a board of width 1.
  EXPECT_EQ(model.stats->moves[0]->placedBoard->size(), 1);

  recorder.clear();
  // The 2s are to the left on (0, 4) and above on (1, 3). The merged 3 stays on the upgraded cell.
  model.upgradePiece(1, 4);  // the 1 becomes a 2 between two 2s
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onMagicWandBeforePlaced(1,4)", "onBeforeMerge(2x3)",
                                                       "onAfterMerge(2x3)", "onHighscore(6)", "onPiecePlaced(1,4)",
                                                       "onMagicWandPlaced(1,4)"}));
  EXPECT_EQ(rowsOf(*model.board), (Rows{"E0000", "00000", "00000", "00000", "03000"}));
  EXPECT_EQ(model.nextBoard, held);
}

TEST_F(GameModelTest, RecyclingDealsAnotherPieceAndThenSaysSo) {
  startOn({"00000", "00000", "00300", "00000", "00000"});
  model.changeNextPiece();
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"onNextPiece(" + recorder.pieceText(model.nextBoard) + ")", "onNextPieceChanged()"}));
}

// A recycle cannot change the piece exactly when the deal is certain and gives the held piece
// (turned or not) again; then, whatever the random numbers, the bin deals that piece, and
// otherwise some draw deals another.
TEST_F(GameModelTest, ARecycleCanChangeThePieceUnlessTheDealIsCertainAndTheSame) {
  const Rows empty{"00000", "00000", "00000", "00000", "00000"};
  const Rows onlyOnes{"10000", "00000", "00100", "00000", "00001"};
  const Rows withTwos{"10000", "00000", "00200", "00000", "00000"};
  const auto turned = [](Quillmoor::Ripened::BoardPtr piece) {
    piece->rotateBoard();
    return piece;
  };
  const struct {
    const char* what;
    Rows rows;
    Quillmoor::Ripened::BoardPtr held;
    bool canChange;
  } cases[] = {
      {"empty board, first piece", empty, pieceOf(1, 2), false},
      {"empty board, first piece turned", empty, turned(pieceOf(1, 2)), false},
      {"empty board, another piece", empty, pieceOf(3, 4), true},
      {"empty board, a single 1", empty, pieceOf(1), true},
      {"board of 1s, a single 1", onlyOnes, pieceOf(1), false},
      {"board of 1s, a pair", onlyOnes, pieceOf(1, 2), true},
      {"board with a 2, a single 1", withTwos, pieceOf(1), true},
  };
  for (const auto& c : cases) {
    startOn(c.rows, c.held);
    EXPECT_EQ(model.canChangeNextPiece(), c.canChange) << c.what;
    bool changed = false;
    for (int draw = 0; draw < 50 && !changed; ++draw) {
      model.nextBoard = c.held;
      model.changeNextPiece();
      Quillmoor::Ripened::GameBoard dealt = *model.nextBoard;
      bool same = false;
      for (int turn = 0; turn < 4; ++turn, dealt.rotateBoard()) same = same || dealt.asString() == c.held->asString();
      changed = !same;
    }
    EXPECT_EQ(changed, c.canChange) << c.what;
  }
}

TEST_F(GameModelTest, DuringTheTutorialARecycleCannotChangeThePiece) {
  model.InitModel();
  model.StartGame();
  for (int step = 0; step < 3; ++step) {
    ASSERT_FALSE(model.state->tutorial->hasFinished);
    EXPECT_FALSE(model.canChangeNextPiece()) << "step " << step;
    const std::string held = model.nextBoard->asString();
    model.changeNextPiece();
    EXPECT_EQ(model.nextBoard->asString(), held) << "step " << step;
    const auto fits = placements();
    ASSERT_FALSE(fits.empty());
    for (int i = 0; i < fits.front().rotations; ++i) model.RotatePiece();
    ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(fits.front().x, fits.front().y));
  }
  EXPECT_TRUE(model.state->tutorial->hasFinished);
}

TEST_F(GameModelTest, RotatingTurnsTheHeldPieceAndSendsIt) {
  startOn({"00000", "00000", "00300", "00000", "00000"}, pieceOf(1, 2));
  const auto second = model.nextBoard->pieces(1, 0);
  model.RotatePiece();
  // The same tile object moves from [1, 0] to [1, 1], so the piece is turned in place and not
  // dealt again.
  EXPECT_EQ(model.nextBoard->pieces(1, 1), second);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onPieceRotated(1+2)"}));
}

TEST_F(GameModelTest, TheHighScoreIsSentOnEveryTurnThatRaisesIt) {
  startOn({"11000", "00000", "22000", "00000", "33000"}, pieceOf(1));
  model.state->highScore = 0;
  model.PlayerPlacedPieceBoardOn(2, 0);
  // The model has dealt a random piece after the placement, so the one needed next is put in its
  // place.
  model.nextBoard = pieceOf(2);
  model.PlayerPlacedPieceBoardOn(2, 2);
  model.nextBoard = pieceOf(1);
  model.PlayerPlacedPieceBoardOn(4, 4);
  std::vector<std::string> highScores;
  for (const auto& e : recorder.events)
    if (e.rfind("onHighscore", 0) == 0) highScores.push_back(e);
  // Three 1s bring 3 and three 2s another 6, which makes 9. The last 1 merges with nothing, so the
  // third turn sends no high score.
  EXPECT_EQ(highScores, (std::vector<std::string>{"onHighscore(3)", "onHighscore(9)"}));
}

TEST_F(GameModelTest, ADescriptionFillsTheBoardAndAMalformedOneIsRefusedWithoutChanges) {
  // With the tutorial unfinished, blockers would cover the described board.
  finishTutorial();
  model.InitModel(description({"12345", "67E00", "00000", "00000", "0000E"}));
  const std::string text = description({"12345", "6EE00", "00000", "00000", "0000E"});
  EXPECT_EQ(model.board->asString(), text) << "7 and E are both the top tile";
  model.InitModel("");
  EXPECT_EQ(model.board->GetBoardPiecesCount(), 0) << "an empty description is none";

  // The empty description has cleared the board, so it is filled again for the malformed ones to
  // be compared against.
  model.InitModel(text);
  // Each text breaks one rule: the number of cells, a line break that is not CR followed by LF, or
  // a character outside 0 to 7 and E. The minus sign is refused too, so a description cannot
  // contain a blocker.
  const struct {
    std::string description;
    const char* reason;
  } malformed[] = {
      {"12345\r\n67E00\r\n", "cells"},
      {"1234567E0000000000000000", "24 cells"},
      {"12345\n67E00\n00000\n00000\n00000\n", "line break"},
      {"12345\r67E00\r00000\r00000\r00000\r", "line break"},
      {"12345\r\n67E00\r\n00800\r\n00000\r\n00000\r\n", "'8'"},
      {"12345\r\n67e00\r\n00000\r\n00000\r\n00000\r\n", "'e'"},
      {"-1000\r\n00000\r\n00000\r\n00000\r\n00000\r\n", "'-'"},
  };
  for (const auto& m : malformed) {
    try {
      model.InitModel(m.description);
      ADD_FAILURE() << "accepted " << m.description;
    } catch (const BoardDescriptionError& e) {
      EXPECT_NE(std::string(e.what()).find(m.reason), std::string::npos) << e.what();
    }
    // A refused text must be rejected before the board is touched, so the previous one is still
    // there in full.
    EXPECT_EQ(model.board->asString(), text);
  }
}

TEST_F(GameModelTest, ADescriptionUnderTheTutorialIsCoveredByBlockers) {
  model.InitModel(description({"12345", "67E00", "00000", "00000", "0000E"}));
  EXPECT_EQ(rowsOf(*model.board), (Rows{"BBBBB", "BBBBB", "BB0BB", "BBBBB", "BBBBB"}));
}

TEST_F(GameModelTest, EveryStatusChangeIsSentWithTheModel) {
  model.InitModel();
  model.StartGame();
  model.Reset();
  model.StopGame();
  model.changeStatus(Status::STOPPED);
  std::vector<std::string> changes;
  for (const auto& e : recorder.events)
    if (e.rfind("onGameStateChange", 0) == 0) changes.push_back(e);
  // Setting STOPPED a second time is sent again, so listeners must not take an event as proof that
  // the status differs from before.
  EXPECT_EQ(changes, (std::vector<std::string>{"onGameStateChange(1)", "onGameStateChange(2)", "onGameStateChange(1)",
                                               "onGameStateChange(4)", "onGameStateChange(4)"}));
}

}  // namespace

namespace {

// Calls back into the model from inside a delivery, as a controller may; or fails.
class CallingBack : public engine::NamedOperations {
 public:
  // Keeps a reference, so the model has to outlive this listener.
  explicit CallingBack(Quillmoor::Ripened::GameModel& model) : model_(model) {}
  bool fail = false;
  void onAfterMerge(Quillmoor::Ripened::MergePtr) {
    if (fail) throw std::runtime_error("view broke");
    model_.RotatePiece();
  }
  const engine::HandlerTable& handlers() const override {
    // The table is built once and shared by the instances. The event is matched by the handler's
    // name, so the text must agree with the name that is sent.
    static const engine::HandlerTable table =
        engine::HandlerTable::For<CallingBack>().on("onAfterMerge", &CallingBack::onAfterMerge);
    return table;
  }

 private:
  Quillmoor::Ripened::GameModel& model_;
};

TEST_F(GameModelTest, AListenerCallingBackIntoTheModelLeavesTheOuterEventIntact) {
  CallingBack callingBack(model);
  // Registered before the recorder below, so its nested call is made and delivered before that
  // recorder receives the merge.
  Quillmoor::Common::Event::EventManager::StartListening(Quillmoor::Ripened::Events::ON_AFTER_MERGE, &callingBack);
  ripen::test::EventRecorder later(&model);
  // The 1 on (2, 2) completes three 1s and triggers onAfterMerge. The 4 on (3, 2) takes no part.
  startOn({"00000", "00000", "11000", "00000", "00000"}, pieceOf(1, 4));
  later.clear();
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(2, 2));
  // Guards the three indexed reads that follow.
  ASSERT_GE(later.events.size(), 3u);
  EXPECT_EQ(later.events[0], "onBeforeMerge(1x3)");
  EXPECT_EQ(later.events[1].rfind("onPieceRotated(", 0), 0u) << later.events[1];
  EXPECT_EQ(later.events[2], "onAfterMerge(1x3)") << "the nested send did not clobber the merge being delivered";

  callingBack.fail = true;
  // The first turn used up the 1s, so the same position is set up again to reach onAfterMerge a
  // second time.
  model.board = ripen::test::boardOf({"00000", "00000", "11000", "00000", "00000"});
  model.nextBoard = pieceOf(1, 4);
  // The listener's runtime_error reaches the caller wrapped as an InvocationError, in the middle
  // of the turn.
  EXPECT_THROW(model.PlayerPlacedPieceBoardOn(2, 2), engine::InvocationError);
  callingBack.fail = false;
  later.clear();
  // With the failure switched off, a new call must deliver exactly one event, without remnants of
  // the interrupted one.
  model.RotatePiece();
  EXPECT_EQ(later.events, (std::vector<std::string>{"onPieceRotated(" + later.pieceText(model.nextBoard) + ")"}))
      << "a failed delivery leaves later sends working";
}

}  // namespace
