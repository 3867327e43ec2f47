#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

#include "model/GameBoard.h"
#include "tests/model/ScriptedRandom.h"

namespace {

using Quillmoor::Ripened::BoardPtr;
using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::RandomSource;
using ripen::test::ScriptedRandom;

// The piece as "first" or "first+second".
std::string describe(const BoardPtr& piece) {
  std::string text = std::to_string(piece->pieces(0, 0)->value);
  if (piece->pieces(1, 0)) text += "+" + std::to_string(piece->pieces(1, 0)->value);
  EXPECT_FALSE(piece->pieces(0, 1) || piece->pieces(1, 1));
  return text;
}

TEST(PieceDrawTest, ScriptedDrawsFollowTheWeightsAndTakeTheLowerValueOnABoundary) {
  struct Case {
    std::vector<int> existing;
    float single;
    std::initializer_list<float> numbers;
    std::string expected;
    std::size_t numbersLeft;
  };
  const Case cases[] = {
      {{2}, 1, {0.5f, 0.0f}, "1", 0},                                  // 100 of 200 is the 1's upper boundary
      {{2}, 1, {std::nextafter(0.5f, 1.0f), 0.0f}, "2", 0},
      {{4, 1}, 1, {0.5f, 1.0f}, "2", 0},                               // boundary 200 of 400 stays with the 2
      {{3}, 1, {0.0f, 0.7f}, "1", 0},
      {{3}, 1, {1.0f, 0.7f}, "3", 0},
      {{7, -1}, 1, {1.0f, 0.2f}, "7", 0},                              // -1 never is the largest
      {{6}, 1, {500.0f / 550.0f - 1e-6f, 0.2f}, "5", 0},
      {{3}, 0.3f, {0.3f, 0.3f, 0.9f}, "1", 1},                         // rs equal to the chance: one tile
      {{3}, 0.0f, {0.3f, 0.0f, 0.9f}, "1", 1},                         // rs exactly 0 with chance 0: one tile
      {{3}, 0.3f, {0.5f, 0.31f, 0.5f}, "2+1", 0},                      // second from {1, 3}: boundary 100 of 200
      {{3}, 0.3f, {0.5f, 0.31f, 0.75f}, "2+3", 0},
      {{1}, 0.0f, {0.6f, 0.9f, 0.5f}, "1", 1},                         // no second value left: one tile, no r2
  };
  for (const Case& c : cases) {
    ScriptedRandom random(c.numbers);
    EXPECT_EQ(describe(GameBoard::getPieceBoard(c.existing, c.single, random)), c.expected)
        << "draw " << &c - cases;
    EXPECT_EQ(random.left(), c.numbersLeft) << "draw " << &c - cases;
  }
}

TEST(PieceDrawTest, ABoardWithoutAnOrdinaryTileCannotBeDrawnFor) {
  ScriptedRandom random{0.5f, 0.5f, 0.5f};
  for (const std::vector<int>& existing : {std::vector<int>{}, {-1}, {8}, {0}}) {
    EXPECT_THROW(GameBoard::getPieceBoard(existing, 0.3f, random), std::invalid_argument);
  }
}

// Draw frequencies over many seeded draws stay within 5 standard deviations of the weights.
void expectFrequencies(const std::vector<int>& existing, float single, const std::map<std::string, double>& expected) {
  RandomSource random(20240611);
  const int draws = 60000;
  std::map<std::string, int> seen;
  for (int i = 0; i < draws; ++i) ++seen[describe(GameBoard::getPieceBoard(existing, single, random))];
  for (const auto& [piece, chance] : expected) {
    const double mean = draws * chance;
    const double sd = std::sqrt(draws * chance * (1 - chance));
    EXPECT_NEAR(seen[piece], mean, 5 * sd) << piece;
    seen.erase(piece);
  }
  EXPECT_TRUE(seen.empty()) << "unexpected piece " << seen.begin()->first;
}

TEST(PieceDrawTest, SingleTilesFollowTheOccurrenceWeights) {
  expectFrequencies({1, 2}, 1, {{"1", 0.5}, {"2", 0.5}});
  expectFrequencies({7}, 1,
                    {{"1", 100.0 / 575}, {"2", 100.0 / 575}, {"3", 100.0 / 575}, {"4", 100.0 / 575}, {"5", 100.0 / 575},
                     {"6", 50.0 / 575}, {"7", 25.0 / 575}});
}

TEST(PieceDrawTest, PairsHoldTwoDifferentValues) {
  // Without single tiles every pair of different values of 1..3 comes up, each first value a
  // third of the time and the second one half of the rest.
  expectFrequencies({3}, 0, {{"1+2", 1.0 / 6}, {"1+3", 1.0 / 6}, {"2+1", 1.0 / 6}, {"2+3", 1.0 / 6}, {"3+1", 1.0 / 6},
                             {"3+2", 1.0 / 6}});
}

TEST(PieceDrawTest, TheRandomSourceStaysInTheUnitIntervalAndOneSeedRepeatsIt) {
  RandomSource a(7);
  RandomSource b(7);
  float low = 1;
  float high = 0;
  for (int i = 0; i < 100000; ++i) {
    const float r = a.next();
    ASSERT_EQ(r, b.next());
    ASSERT_GE(r, 0.0f);
    ASSERT_LE(r, 1.0f);
    low = std::min(low, r);
    high = std::max(high, r);
  }
  EXPECT_LT(low, 0.001f);
  EXPECT_GT(high, 0.999f);
}

}  // namespace
