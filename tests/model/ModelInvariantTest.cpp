/*
 * Plays 150 seeded random games to the end and checks rules that must hold whatever the moves.
 * After each completed turn, playOneTurn balances the tile count against the placed tiles, merges
 * and explosions, using the events recorded since the last clear. After each game, the score and
 * merge counts are recomputed from the stored moves and compared with the running statistics.
 */
#include <gtest/gtest.h>

#include <random>

#include "tests/model/ModelFixture.h"

namespace {

using Quillmoor::Ripened::GameMove;
using Quillmoor::Ripened::GamePiece;

class ModelInvariantTest : public ripen::test::ModelFixture {
 protected:
  int explosions = 0;

  // A random placement, or now and then a wand upgrade of a random tile.
  void playOneTurn(std::mt19937& random) {
    const int before = model.board->GetBoardPiecesCount();
    bool wand = false;
    if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
      const int x = std::uniform_int_distribution<int>(0, 4)(random);
      const int y = std::uniform_int_distribution<int>(0, 4)(random);
      const auto& target = model.board->pieces(x, y);
      // Decided before the upgrade, because target refers to the board's own slot. On an empty
      // cell or an E the call is still made, but the turn ends there since no new move can be
      // checked.
      wand = target && target->value < GamePiece::E;
      model.upgradePiece(x, y);
      if (!wand) return;
    } else {
      const auto options = placements();
      ASSERT_FALSE(options.empty()) << "a started game always has a placement";
      const Placement p = options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random)];
      // Placements were found on a copy of the held piece, so the real one needs the same number
      // of turns before x and y fit.
      for (int i = 0; i < p.rotations; ++i) model.RotatePiece();
      ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(p.x, p.y));
    }
    const GameMove& move = *model.stats->moves.back();
    // A wand's tile counts as placed, so the tile it replaces is taken off first. With 10 tiles,
    // placing a pair that completes one group of three gives 10 + 2 - 3 + 1 = 10; an E group adds
    // no tile back.
    int expected = before - (wand ? 1 : 0) + move.placedBoard->GetBoardPiecesCount();
    for (const auto& merge : move.merges) expected += -merge->count + (merge->value < GamePiece::E ? 1 : 0);
    for (const auto& cleared : recorder.bombLists) expected -= static_cast<int>(cleared.size());
    explosions += static_cast<int>(recorder.bombLists.size());
    ASSERT_EQ(model.board->GetBoardPiecesCount(), expected) << model.board->asString();
    ASSERT_EQ(recorder.merges, move.merges) << "every merge of the turn was announced, in order";
    for (int x = 0; x < 5; ++x) {
      for (int y = 0; y < 5; ++y) {
        const auto& p = model.board->pieces(x, y);
        ASSERT_TRUE(!p || (p->value >= 1 && p->value <= GamePiece::E)) << p->value;
      }
    }
  }
};

TEST_F(ModelInvariantTest, RandomGamesKeepTileCountsValuesAndScoreConsistent) {
  int finished = 0;
  for (std::uint32_t seed = 0; seed < 150; ++seed) {
    // Set before startOn so that the deal also follows the seed; a reported seed then replays the
    // same game.
    model.setRandomSource(std::make_shared<Quillmoor::Ripened::RandomSource>(seed));
    std::mt19937 random(seed);
    // Half of the games start with high tiles on the board, so that E tiles are dealt.
    startOn(seed % 2 ? Rows{"00000", "00000", "00000", "00000", "00000"} : Rows{"EE0EE", "00000", "06060", "00000", "EE0EE"});
    for (int turn = 0; turn < 400 && model.status == Status::STARTED; ++turn) {
      recorder.clear();
      playOneTurn(random);
      // A failed ASSERT leaves just playOneTurn, so the loop has to stop here itself.
      if (HasFatalFailure()) return;
    }
    ASSERT_EQ(model.status, Status::FINISHED) << seed;
    EXPECT_TRUE(model.board->isBoardFull());
    ++finished;

    int score = 0;
    std::array<int, 7> counts{};
    for (const auto& move : model.stats->moves) {
      int points = 0;
      for (const auto& merge : move->merges) {
        points += merge->value * (2 * merge->count - 3);
        counts[merge->value - 1] += merge->count;
        EXPECT_EQ(merge->count, static_cast<int>(merge->mergePieceDetails.size()));
        EXPECT_GE(merge->count, 3);
      }
      score += static_cast<int>(move->merges.size()) * points;
    }
    EXPECT_EQ(model.stats->score, score) << seed;
    EXPECT_EQ(model.stats->mergeCounts, counts) << seed;
  }
  EXPECT_EQ(finished, 150);
  EXPECT_GT(explosions, 10) << "the games reach E groups";
}

}  // namespace
