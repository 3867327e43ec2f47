/*
 * Checks the bots that play the simulated games. Their list of placements is compared with a
 * brute-force search over turns and positions, and then whole games are played through playMove on
 * the fixture's model. The model's random source and a bot's own seed are separate inputs, and
 * both must be equal for a game to repeat.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "app/simulate/GreedyBot.h"
#include "app/simulate/RandomBot.h"
#include "tests/model/ModelFixture.h"

namespace {

using ripen::app::Bot;
using ripen::app::GreedyBot;
using ripen::app::RandomBot;
using ripen::test::pieceOf;

using SimulateBotTest = ripen::test::ModelFixture;

// Where the piece's tiles land: the placement as the set of cells it fills.
std::set<std::tuple<int, int, int>> landing(const Quillmoor::Ripened::GameBoard& piece, int x, int y) {
  // A turned piece can cover the same cells from a different x and y, so comparing filled cells,
  // not coordinates, makes such duplicates equal.
  std::set<std::tuple<int, int, int>> cells;
  for (int i = 0; i < piece.size(); ++i)
    for (int j = 0; j < piece.size(); ++j)
      if (piece.pieces(i, j)) cells.insert({x + i, y + j, piece.pieces(i, j)->value});
  return cells;
}

TEST_F(SimulateBotTest, PlacementsAreExactlyTheDistinctWaysThePieceFits) {
  // An empty board, one free cell, two free cells one above the other, and a checkerboard where no
  // two free cells touch, so that a pair fits nowhere.
  const std::vector<Rows> boards = {{"00000", "00000", "00000", "00000", "00000"},
                                    {"12121", "21212", "12121", "21212", "1212" "0"},
                                    {"12120", "21210", "12121", "21212", "12121"},
                                    {"30303", "03030", "30303", "03030", "30303"}};
  for (const auto& rows : boards) {
    for (const auto& piece : {pieceOf(1, 2), pieceOf(4)}) {
      startOn(rows, piece);
      std::set<std::set<std::tuple<int, int, int>>> expected;
      auto turned = *piece;
      for (int r = 0; r < 4; ++r) {
        // Starts at -1 because a piece's empty column or row may hang over the board's edge.
        for (int x = -1; x < 5; ++x)
          for (int y = -1; y < 5; ++y)
            if (model.board->IsValidMerge(turned, x, y)) expected.insert(landing(turned, x, y));
        turned.rotateBoard();
      }
      std::set<std::set<std::tuple<int, int, int>>> found;
      for (const Bot::Placement& p : Bot::validPlacements(model)) {
        auto placed = *piece;
        for (int i = 0; i < p.rotations; ++i) placed.rotateBoard();
        ASSERT_TRUE(model.board->IsValidMerge(placed, p.x, p.y));
        // insert() reports false when the same landing was listed before under another turn or
        // position.
        EXPECT_TRUE(found.insert(landing(placed, p.x, p.y)).second) << "listed twice";
      }
      EXPECT_EQ(found, expected) << rows[4];
    }
  }
}

TEST_F(SimulateBotTest, TheGreedyBotTakesTheBestTurn) {
  // The best turns put the 1 by the two 1s and the 3 by the two 3s, for two merges.
  startOn({"00000", "00000", "00000", "00311", "00300"}, pieceOf(1, 3));
  const int scoreBefore = model.stats->score;
  GreedyBot bot(4);
  ASSERT_TRUE(bot.playMove(model));
  // Three 1s give 3 and three 3s give 9; the sum counts double for the two merges, 24 in all.
  EXPECT_EQ(model.stats->score - scoreBefore, (3 + 9) * 2);
}

TEST_F(SimulateBotTest, ThePieceIsTurnedOnlyWhereThePlayerMayTurnIt) {
  finishTutorial();
  model.InitModel();
  // Set after InitModel, and before the placements are listed. Step 1 is the tutorial's second
  // step, in which the text game refuses a turn as well.
  model.state->tutorial->hasFinished = false;
  model.state->tutorial->tutorialStep = 1;
  model.nextBoard = pieceOf(2, 1);
  for (const Bot::Placement& p : Bot::validPlacements(model)) EXPECT_EQ(p.rotations, 0) << p.x << "," << p.y;
}

TEST_F(SimulateBotTest, BotsPlayWholeGamesAndOneSeedRepeatsAGame) {
  const auto play = [&](std::uint32_t seed, Bot& bot) {
    // Restarting the random source before each game makes the dealt pieces depend on the seed
    // alone.
    model.setRandomSource(std::make_shared<Quillmoor::Ripened::RandomSource>(seed));
    startOn({"00000", "00000", "00000", "00000", "00000"});
    while (model.status == Status::STARTED) {
      if (!bot.playMove(model)) return std::string("stuck");
    }
    std::string moves;
    for (const auto& m : model.stats->moves) moves += std::to_string(m->placedOnX) + std::to_string(m->placedOnY) + " ";
    return moves + "score " + std::to_string(model.stats->score);
  };
  RandomBot first(11);
  // A second bot with the same seed, because the first one has already played a game when the
  // repeat starts.
  RandomBot again(11);
  const std::string game = play(5, first);
  EXPECT_EQ(model.status, Status::FINISHED);
  EXPECT_EQ(play(5, again), game);
  GreedyBot greedy(11);
  EXPECT_NE(play(5, greedy), "stuck");
  EXPECT_EQ(model.status, Status::FINISHED);
}

}  // namespace
