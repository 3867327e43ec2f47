/*
 * Feeds hand-made turns to GameStats::addMove and checks the score, combos, merged tiles per value
 * and coins it adds up. The turn helper builds a GameMove from value and count pairs with empty
 * piece details, so no game has to be played. Results accumulate over the calls on one GameStats,
 * so an expectation covers every turn added before it.
 */
#include "model/GameStats.h"

#include <gtest/gtest.h>

namespace {

using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameMerge;
using Quillmoor::Ripened::GameMove;
using Quillmoor::Ripened::GameStats;
using Quillmoor::Ripened::MergePtr;
using Quillmoor::Ripened::MovePtr;

MovePtr turn(std::vector<std::pair<int, int>> valueAndCount) {
  std::vector<MergePtr> merges;
  for (auto [value, count] : valueAndCount) merges.push_back(std::make_shared<GameMerge>(value, count, std::vector<Quillmoor::Ripened::GameMergePieceDetail>{}));
  return std::make_shared<GameMove>(GameBoard::getInitialPieceBoard(), 0, 0, std::move(merges));
}

TEST(GameStatsTest, ATurnScoresItsMergesTimesTheirNumber) {
  struct Case {
    std::vector<std::pair<int, int>> merges;
    int score;
  };
  // A merge is worth value * (2 * count - 3), and the sum is multiplied by the number of merges:
  // {1, 3} and {2, 3} give 3 + 6 = 9, times 2 is 18.
  const Case cases[] = {
      {{}, 0},
      {{{1, 3}}, 3},
      {{{2, 4}}, 10},
      {{{1, 3}, {2, 3}}, 18},
      {{{7, 3}}, 21},
      {{{1, 3}, {2, 3}, {3, 5}}, (3 + 6 + 21) * 3},
  };
  for (const Case& c : cases) {
    GameStats stats;
    stats.addMove(turn(c.merges));
    EXPECT_EQ(stats.score, c.score) << &c - cases;
    EXPECT_EQ(stats.moves.size(), 1u);
  }
}

TEST(GameStatsTest, CombosCountTurnsOfSeveralMergesAndKeepTheLargest) {
  GameStats stats;
  stats.addMove(turn({{1, 3}, {2, 3}, {3, 3}}));
  stats.addMove(turn({}));
  stats.addMove(turn({{1, 3}, {2, 3}}));
  stats.addMove(turn({{4, 3}}));
  EXPECT_EQ(stats.maxCombo, 3);
  EXPECT_EQ(stats.comboCount, 2);
  EXPECT_EQ(stats.moves.size(), 4u);
  EXPECT_EQ(stats.mergeCounts, (std::array<int, 7>{6, 6, 3, 3, 0, 0, 0}));
}

TEST(GameStatsTest, MergedTilesGiveExperienceAndCoins) {
  GameStats stats;
  stats.addMove(turn({{7, 4}}));
  EXPECT_EQ(stats.mergeCounts[6], 4);
  for (int i = 0; i < 29; ++i) stats.addMove(turn({{1, 4}}));
  ASSERT_EQ(stats.getTotalPiecesMerged(), 120);
  // The 30 turns of four tiles make 120, at two coins each; a reward factor of 3 adds twice the
  // 240 on top.
  EXPECT_EQ(stats.getWonCoins(), 240);
  EXPECT_EQ(stats.getAdditionalRewardCoins(3), 480);
  EXPECT_EQ(stats.getWonCoinsWithReward(3), 720);
}

TEST(GameStatsTest, AMergeOfAValueOutsideOneToSevenIsRefusedLoudly) {
  GameStats stats;
  EXPECT_THROW(stats.addMove(turn({{0, 3}})), std::out_of_range);
  EXPECT_THROW(stats.addMove(turn({{8, 3}})), std::out_of_range);
}

}  // namespace
