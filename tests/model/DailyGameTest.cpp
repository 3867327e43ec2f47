#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/DailyGame.h"
#include "model/DailyRecord.h"
#include "platform/LocalClock.h"
#include "tests/model/ModelFixture.h"

namespace ripen::test {
namespace {

using Quillmoor::Ripened::DailyGame;
using Quillmoor::Ripened::DailyRecord;

// The first `count` pieces of a game dealt from the day's seed on the level's board, each placed
// where it first fits.
class DailyDealTest : public ModelFixture {
 protected:
  std::vector<std::string> dealtOn(const std::string& day, int count) {
    model.setRandomSource(std::make_shared<Quillmoor::Ripened::RandomSource>(DailyGame::seedOf(day)));
    finishTutorial();
    model.InitModel(description({"00000", "01002", "00100", "02000", "00001"}));
    model.StartGame();
    std::vector<std::string> pieces;
    for (int i = 0; i < count && model.status == Status::STARTED; ++i) {
      pieces.push_back(model.nextBoard->asString());
      const auto fits = placements();
      if (fits.empty() || fits.front().rotations != 0) {
        ADD_FAILURE() << "no place for the piece as dealt";
        break;
      }
      model.PlayerPlacedPieceBoardOn(fits.front().x, fits.front().y);
    }
    return pieces;
  }
};

TEST_F(DailyDealTest, OneDateDealsTheSamePiecesAnotherDateOthers) {
  const auto first = dealtOn("2026-05-14", 12);
  const auto again = dealtOn("2026-05-14", 12);
  const auto nextDay = dealtOn("2026-05-15", 12);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, nextDay);
}

TEST(DailyGameTest, TheSeedIsTheFnv1aHashOfTheDate) {
  // Fixed for every machine and build: players compare games by it.
  EXPECT_EQ(DailyGame::seedOf(""), 2166136261u);
  EXPECT_EQ(DailyGame::seedOf("a"), 0xe40c292cu);
  EXPECT_NE(DailyGame::seedOf("2026-05-14"), DailyGame::seedOf("2026-05-15"));
}

TEST(DailyGameTest, TheDateFollowsTheLocalClock) {
  const auto noon = platform::LocalClock::parse("2026-12-31 23:59:00");
  ASSERT_TRUE(noon);
  platform::LocalClock::Scope clock(*noon);
  EXPECT_EQ(DailyGame::today(), "2026-12-31");
  EXPECT_EQ(DailyGame::dayOf(*noon + 120), "2027-01-01");
}

TEST(DailyGameTest, DayNumbersTakeOnlyRealDates) {
  EXPECT_EQ(DailyGame::dayNumber("1970-01-01"), 0);
  EXPECT_EQ(*DailyGame::dayNumber("2024-03-01") - *DailyGame::dayNumber("2024-02-28"), 2);
  EXPECT_EQ(*DailyGame::dayNumber("2023-03-01") - *DailyGame::dayNumber("2023-02-28"), 1);
  for (const char* bad : {"2023-02-29", "2026-13-01", "2026-00-10", "2026-1-01", "2026/01/01", "", "abcd-ef-gh"}) {
    EXPECT_FALSE(DailyGame::dayNumber(bad)) << bad;
  }
}

TEST_F(DailyDealTest, TheShareLineTellsNoPieces) {
  Quillmoor::Ripened::GameStats stats;
  EXPECT_EQ(DailyGame::shareLine("2026-05-14", stats), "Ripen daily 2026-05-14: 0 points, 0 merges, 0 explosions");
  startOn({"00000", "00000", "00000", "EE000", "11000"}, boardOf({"E0", "10"}));
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(2, 3));
  EXPECT_EQ(DailyGame::shareLine("2026-05-14", *model.stats),
            "Ripen daily 2026-05-14: " + std::to_string(model.stats->score) + " points, 1 merge, 1 explosion");
}

TEST(DailyRecordTest, KeepsTheBestOfEachDateAndTheRunOfDates) {
  struct Finish {
    const char* day;
    std::int32_t score;
    std::int32_t streak;  // the run after this game, on its own date
  };
  DailyRecord record;
  const std::vector<Finish> games = {
      {"2026-02-27", 40, 1}, {"2026-02-27", 25, 1}, {"2026-02-28", 10, 2}, {"2026-03-01", 70, 3},
      {"2026-03-03", 5, 1},  {"2026-03-02", 99, 0},  // a late finish of an earlier date counts for its best alone
      {"2026-03-04", 8, 2},
  };
  for (const Finish& game : games) {
    record.playing = game.day;
    record.finish(game.day, game.score);
    EXPECT_EQ(record.streakOn(game.day), game.streak) << game.day;
    EXPECT_TRUE(record.playing.empty());
  }
  EXPECT_EQ(record.bestOn("2026-02-27"), 40);
  EXPECT_EQ(record.bestOn("2026-03-02"), 99);
  EXPECT_FALSE(record.bestOn("2026-03-05"));
  EXPECT_EQ(record.streakOn("2026-03-05"), 2);  // yesterday was played: the run still stands
  EXPECT_EQ(record.streakOn("2026-03-06"), 0);
  EXPECT_EQ(record.streakOn("2026-03-03"), 0);  // a clock set back
}

TEST(DailyRecordTest, KeepsAYearOfDates) {
  DailyRecord record;
  for (std::int64_t day = 0; day < 400; ++day) record.finish(DailyGame::dayOf(*platform::LocalClock::parse("2025-01-01 12:00:00") + day * 86400), 1);
  EXPECT_EQ(record.bests.size(), DailyRecord::DAYS_KEPT);
  EXPECT_EQ(record.streak, 400);
  EXPECT_FALSE(record.bestOn("2025-01-01"));
}

class DailyRecordStoreTest : public ModelFixture {};

TEST_F(DailyRecordStoreTest, StoresAndReadsBack) {
  DailyRecord record;
  record.finish("2026-05-13", 12);
  record.finish("2026-05-14", 30);
  record.playing = "2026-05-15";
  ASSERT_TRUE(record.store());
  const DailyRecord read = DailyRecord::load();
  EXPECT_EQ(read.bests, record.bests);
  EXPECT_EQ(read.lastDay, "2026-05-14");
  EXPECT_EQ(read.streak, 2);
  EXPECT_EQ(read.playing, "2026-05-15");
}

}  // namespace
}  // namespace ripen::test
