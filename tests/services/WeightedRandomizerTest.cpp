/*
 * Checks a weighted random pick over maps from key to int weight. Pick takes the draw as an
 * argument, so fixed draws can pin down which key owns which range; TakeOne draws by itself and is
 * checked by repetition and by frequency. The ranges follow the order that Sort gives, lightest
 * first.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "services/WeightedRandomizer.h"

namespace {

using Quillmoor::Ripened::WeightedRandomizer;
using Table = std::map<int, int>;

struct PickCase {
  const char* name;
  Table table;
  // Zero-based position in the summed weights, so 0 to 99 for weights that sum to 100.
  std::int64_t draw;
  int expected;
};

class WeightedRandomizerPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(WeightedRandomizerPick, TheDrawSelectsTheKeyWhoseRangeHoldsIt) {
  const PickCase& c = GetParam();
  EXPECT_EQ(WeightedRandomizer<int>::From(c.table).Pick(c.draw), c.expected);
}

// {2: 35, 3: 35, 4: 30} is walked as 4 (draws 0..29), then the two keys of weight 35.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeightedRandomizerPick,
    ::testing::Values(PickCase{"lightestFirst", {{2, 35}, {3, 35}, {4, 30}}, 0, 4},
                      PickCase{"lastOfLightest", {{2, 35}, {3, 35}, {4, 30}}, 29, 4},
                      PickCase{"firstOfHeavier", {{2, 35}, {3, 35}, {4, 30}}, 30, 2},
                      PickCase{"lastDraw", {{2, 35}, {3, 35}, {4, 30}}, 99, 3},
                      PickCase{"singleEntry", {{7, 5}}, 4, 7},
                      PickCase{"allZeroGivesTheLastSorted", {{2, 0}, {3, 0}, {4, 0}}, 0, 4},
                      PickCase{"zeroWeightNeverDrawn", {{2, 0}, {3, 10}}, 0, 3}),
    [](const ::testing::TestParamInfo<PickCase>& param) { return param.param.name; });

TEST(WeightedRandomizerTest, SortOrdersByAscendingWeight) {
  const Table table{{2, 35}, {3, 10}, {4, 30}};
  const auto sorted = WeightedRandomizer<int>::Sort(table);
  // Weight decides, not the key: 10, 30, 35 puts key 2 last.
  const std::vector<std::pair<int, int>> expected{{3, 10}, {4, 30}, {2, 35}};
  EXPECT_EQ(sorted, expected);
}

TEST(WeightedRandomizerTest, TakeOneOnlyReturnsKeysWithWeightAndAllZeroGivesTheLastSorted) {
  const Table single{{5, 3}};
  const Table some{{2, 0}, {3, 1}, {4, 0}};
  const Table zeros{{2, 0}, {3, 0}};
  // One random call could hit the right key by luck; 200 rounds make a stray key likely to show.
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(WeightedRandomizer<int>::From(single).TakeOne(), 5);
    EXPECT_EQ(WeightedRandomizer<int>::From(some).TakeOne(), 3);
    EXPECT_EQ(WeightedRandomizer<int>::From(zeros).TakeOne(), 3);
  }
}

TEST(WeightedRandomizerTest, FrequenciesFollowTheWeights) {
  const Table table{{2, 35}, {3, 35}, {4, 30}};
  std::map<int, int> seen;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) ++seen[WeightedRandomizer<int>::From(table).TakeOne()];
  // With 20000 draws the standard deviation of a share is about 0.0034, so a tolerance of 0.03
  // leaves chance almost no room to fail this.
  EXPECT_NEAR(seen[2] / double(draws), 0.35, 0.03);
  EXPECT_NEAR(seen[3] / double(draws), 0.35, 0.03);
  EXPECT_NEAR(seen[4] / double(draws), 0.30, 0.03);
}

TEST(WeightedRandomizerTest, AnEmptyOrNegativeTableHasNothingToDraw) {
  const Table empty;
  // The weights sum to -3, so the total is below zero too.
  const Table negative{{2, -5}, {3, 2}};
  EXPECT_THROW(WeightedRandomizer<int>::From(empty).TakeOne(), std::invalid_argument);
  EXPECT_THROW(WeightedRandomizer<int>::From(empty).Pick(0), std::invalid_argument);
  EXPECT_THROW(WeightedRandomizer<int>::From(negative).TakeOne(), std::invalid_argument);
}

TEST(WeightedRandomizerTest, WeightsNearTheIntLimitDoNotOverflowTheTotal) {
  const Table table{{2, 2147483647}, {3, 2147483647}};
  EXPECT_EQ(WeightedRandomizer<int>::From(table).total(), 2LL * 2147483647);
  // Key 2 owns draws 0 to 2147483646, which makes this the first draw of key 3.
  EXPECT_EQ(WeightedRandomizer<int>::From(table).Pick(2147483647), 3);
}

}  // namespace
