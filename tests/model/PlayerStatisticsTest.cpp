#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/NrbfArray.h"
#include "foundation/SecurePlayerPrefs.h"
#include "model/PlayerStatistics.h"
#include "platform/BuildSettings.h"
#include "platform/LocalClock.h"
#include "tests/model/ModelFixture.h"

namespace {

using Quillmoor::Ripened::BoardPtr;
using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameMerge;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GameMove;
using Quillmoor::Ripened::GamePiece;
using Quillmoor::Ripened::GameStats;
using Quillmoor::Ripened::MergePtr;
using Quillmoor::Ripened::NrbfObjectPtr;
using Quillmoor::Ripened::PlayerStatistics;
using Quillmoor::Ripened::SecurePlayerPrefs;
using Figure = PlayerStatistics::Figure;

std::string password() { return platform::BuildSettings::statePassword(); }

// A merge of `count` tiles of `value`.
MergePtr merge(int value, int count) { return std::make_shared<GameMerge>(value, count, std::vector<Quillmoor::Ripened::GameMergePieceDetail>{}); }

// A game whose turns made these merges (one inner list a turn).
GameStats game(const std::vector<std::vector<std::pair<int, int>>>& turns) {
  GameStats stats;
  for (const auto& turn : turns) {
    std::vector<MergePtr> merges;
    for (const auto& [value, count] : turn) merges.push_back(merge(value, count));
    stats.addMove(std::make_shared<GameMove>(std::make_shared<GameBoard>(2), 0, 0, std::move(merges)));
  }
  return stats;
}

BoardPtr boardOf(int value) {
  auto board = std::make_shared<GameBoard>(5);
  board->setPiece(2, 2, std::make_shared<GamePiece>(value));
  return board;
}

PlayerStatistics played(const std::vector<GameStats>& games) {
  PlayerStatistics statistics;
  for (std::size_t i = 0; i < games.size(); ++i) statistics.addGame(games[i], *boardOf(static_cast<int>(i % 7) + 1));
  return statistics;
}

PlayerStatistics roundTrip(const PlayerStatistics& statistics) {
  const auto read = PlayerStatistics::fromNrbf(statistics.toNrbf());
  EXPECT_TRUE(read);
  return read ? *read : PlayerStatistics{};
}

TEST(PlayerStatisticsTest, FiguresOfGamesOfKnownResults) {
  // Scores: three 1s 3; four 2s 10; three 1s then three 2s in one turn (3 + 6) x 2 = 18;
  // three "E" 21 (an explosion); a turn without merges 0.
  const GameStats three = game({{{1, 3}}});
  const GameStats four = game({{{2, 4}}, {}});
  const GameStats cascade = game({{{1, 3}, {2, 3}}, {}, {}});
  const GameStats explosion = game({{{7, 3}}});
  const GameStats nothing = game({{}, {}});
  struct Case {
    const char* what;
    std::vector<GameStats> games;
    std::int32_t best, total, moves, explosions, combo, coins;
    double average, median;
    std::vector<std::int32_t> last;
    int bestBoardValue;  // the value on the best game's board (game i ends on a tile of i % 7 + 1)
  };
  const std::vector<Case> cases = {
      {"one game", {three}, 3, 3, 1, 0, 1, 6, 3, 3, {3}, 1},
      {"an even count: the mean of the middle two", {three, four}, 10, 13, 3, 0, 1, 14, 6.5, 6.5, {3, 10}, 2},
      {"an odd count", {four, cascade, three}, 18, 31, 6, 0, 2, 26, 31.0 / 3, 10, {10, 18, 3}, 2},
      {"an explosion and a game of no points", {explosion, nothing, cascade, three}, 21, 42, 7, 1, 2, 24, 10.5, 10.5,
       {21, 0, 18, 3}, 1},
      {"a tie keeps the first best board", {three, three}, 3, 6, 2, 0, 1, 12, 3, 3, {3, 3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlayerStatistics statistics = roundTrip(played(c.games));
    EXPECT_EQ(statistics.figure(Figure::GAMES_PLAYED), static_cast<std::int32_t>(c.games.size()));
    EXPECT_EQ(statistics.figure(Figure::BEST_SCORE), c.best);
    EXPECT_EQ(statistics.figure(Figure::TOTAL_SCORE), c.total);
    EXPECT_EQ(statistics.figure(Figure::MOVES), c.moves);
    EXPECT_EQ(statistics.figure(Figure::EXPLOSIONS), c.explosions);
    EXPECT_EQ(statistics.figure(Figure::LONGEST_COMBO), c.combo);
    EXPECT_EQ(statistics.figure(Figure::COINS_WON), c.coins);
    EXPECT_DOUBLE_EQ(statistics.averageScore().value_or(-1), c.average);
    EXPECT_DOUBLE_EQ(statistics.medianScore().value_or(-1), c.median);
    EXPECT_EQ(statistics.lastScores(), c.last);
    ASSERT_TRUE(statistics.bestBoard());
    EXPECT_EQ(statistics.bestBoard()->pieces(2, 2)->value, c.bestBoardValue);
  }
}

TEST(PlayerStatisticsTest, TilesMergedAddUpByValue) {
  const PlayerStatistics statistics = roundTrip(played({game({{{1, 3}, {2, 3}}}), game({{{1, 4}}, {{7, 3}}})}));
  EXPECT_EQ(statistics.tilesMerged(), (std::array<std::int32_t, 7>{7, 3, 0, 0, 0, 0, 3}));
}

TEST(PlayerStatisticsTest, NothingPlayedHasNoAverageMedianOrBestBoard) {
  const PlayerStatistics statistics = roundTrip(PlayerStatistics{});
  EXPECT_FALSE(statistics.averageScore());
  EXPECT_FALSE(statistics.medianScore());
  EXPECT_FALSE(statistics.bestBoard());
  EXPECT_TRUE(statistics.lastScores().empty());
}

// The record keeps only the last scores, and its histogram stays small: 10,000 games of scores
// 0 to 999 cost no more room than 1,000.
TEST(PlayerStatisticsTest, ManyGamesKeepTheRecordBoundedAndTheMedianExact) {
  PlayerStatistics statistics;
  std::vector<std::int32_t> scores;
  const GameBoard board(5);
  for (int i = 0; i < 10000; ++i) {
    GameStats stats;
    stats.score = (i * 7919) % 1000;
    scores.push_back(stats.score);
    statistics.addGame(stats, board);
  }
  const std::size_t bytesAfterManyGames = SecurePlayerPrefs::stringify(statistics.toNrbf()).size();
  std::sort(scores.begin(), scores.end());
  EXPECT_DOUBLE_EQ(*statistics.medianScore(), (scores[4999] + scores[5000]) / 2.0);
  EXPECT_EQ(statistics.lastScores().size(), PlayerStatistics::LAST_SCORES);
  EXPECT_EQ(statistics.lastScores().back(), (9999 * 7919) % 1000) << "the newest score last";
  EXPECT_LT(bytesAfterManyGames, 20000u);
}

TEST(PlayerStatisticsTest, HighScoresShareBucketsAndTheMedianStaysClose) {
  for (const std::int32_t score : {4095, 4096, 5000, 123456, 2000000000}) {
    SCOPED_TRACE(score);
    const std::int32_t bucket = PlayerStatistics::bucketOf(score);
    EXPECT_LE(bucket, score);
    EXPECT_LT(score, bucket + PlayerStatistics::bucketWidth(bucket));
    EXPECT_EQ(PlayerStatistics::bucketOf(bucket), bucket);
    PlayerStatistics one;
    GameStats stats;
    stats.score = score;
    one.addGame(stats, GameBoard(5));
    EXPECT_NEAR(*one.medianScore(), score, score * 0.004);
  }
  EXPECT_EQ(PlayerStatistics::bucketWidth(PlayerStatistics::bucketOf(4095)), 1) << "exact below 4096";
}

TEST(PlayerStatisticsTest, SumsStopAtTheLargestValueInsteadOfWrapping) {
  PlayerStatistics statistics;
  GameStats big;
  big.score = 2000000000;
  statistics.addGame(big, GameBoard(5));
  statistics.addGame(big, GameBoard(5));
  EXPECT_EQ(statistics.figure(Figure::TOTAL_SCORE), 2147483647);
  statistics.addSecondsPlayed(-50);
  EXPECT_EQ(statistics.figure(Figure::SECONDS_PLAYED), 0) << "a clock that went back adds nothing";
}

// A later version appends figures; this build reads what it knows and writes the rest back.
TEST(PlayerStatisticsTest, FiguresOfALaterVersionAreCarriedAlong) {
  const NrbfObjectPtr stored = played({game({{{1, 3}}})}).toNrbf();
  std::vector<std::int32_t> figures = *stored->getInt32Array("figures");
  figures.push_back(42);
  stored->set("version", PlayerStatistics::VERSION + 1).set("figures", figures);
  const auto read = PlayerStatistics::fromNrbf(stored);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->figure(Figure::GAMES_PLAYED), 1);
  EXPECT_EQ(read->toNrbf()->getInt32("version"), PlayerStatistics::VERSION + 1);
  EXPECT_EQ(read->toNrbf()->getInt32Array("figures")->back(), 42);
}

// The first version had no games with take-backs: they start at 0, and the record is written
// back as this version's.
TEST(PlayerStatisticsTest, ARecordOfTheFirstVersionGetsItsNewFiguresAtZero) {
  const NrbfObjectPtr stored = played({game({{{1, 3}}}), game({{{2, 3}}})}).toNrbf();
  std::vector<std::int32_t> figures = *stored->getInt32Array("figures");
  figures.resize(PlayerStatistics::VERSION_1_FIGURES);
  stored->set("version", 1).set("figures", figures);
  const auto read = PlayerStatistics::fromNrbf(stored);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->figure(Figure::GAMES_PLAYED), 2);
  EXPECT_EQ(read->figure(Figure::TAKE_BACK_GAMES), 0);
  const NrbfObjectPtr written = read->toNrbf();
  EXPECT_EQ(written->getInt32("version"), PlayerStatistics::VERSION);
  EXPECT_EQ(written->getInt32Array("figures")->size(), static_cast<std::size_t>(Figure::FIGURE_COUNT));
}

TEST(PlayerStatisticsTest, RecordsThatDoNotAddUpAreRefusedWithTheReason) {
  struct Damage {
    const char* reason;
    void (*change)(Quillmoor::Ripened::NrbfObject&);
  };
  const std::vector<Damage> damages = {
      {"version 0", [](auto& r) { r.set("version", 0); }},
      {"3 figures of version 2", [](auto& r) { r.set("figures", std::vector<std::int32_t>{1, 2, 3}); }},
      {"3 figures of version 1", [](auto& r) { r.set("version", 1).set("figures", std::vector<std::int32_t>{1, 2, 3}); }},
      {"8 figures of version 2", [](auto& r) {
         std::vector<std::int32_t> figures = *r.getInt32Array("figures");
         figures.pop_back();
         r.set("figures", figures);
       }},
      {"3 games with take-backs of 2", [](auto& r) {
         std::vector<std::int32_t> figures = *r.getInt32Array("figures");
         figures[Figure::TAKE_BACK_GAMES] = 3;
         r.set("figures", figures);
       }},
      {"a negative figure", [](auto& r) { r.set("tilesMerged", std::vector<std::int32_t>{-1, 0, 0, 0, 0, 0, 0}); }},
      {"6 merge counts", [](auto& r) { r.set("tilesMerged", std::vector<std::int32_t>(6, 0)); }},
      {"1 last scores of 2 games", [](auto& r) { r.set("lastScores", std::vector<std::int32_t>{3}); }},
      {"a last score above the best", [](auto& r) { r.set("lastScores", std::vector<std::int32_t>{3, 99}); }},
      {"score buckets without their games", [](auto& r) { r.set("scoreBucketGames", std::vector<std::int32_t>{}); }},
      {"score bucket 3 of 0 games", [](auto& r) { r.set("scoreBucketGames", std::vector<std::int32_t>{0}); }},
      {"score bucket 4097", [](auto& r) { r.set("scoreBuckets", std::vector<std::int32_t>{4097}); }},
      {"the score buckets count 5 of 2 games", [](auto& r) { r.set("scoreBucketGames", std::vector<std::int32_t>{5}); }},
      {"no best board", [](auto& r) { r.set("bestBoard", NrbfObjectPtr{}); }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.reason);
    const NrbfObjectPtr stored = played({game({{{1, 3}}}), game({{{1, 3}}})}).toNrbf();
    damage.change(*stored);
    engine::Debug::Capture log;
    EXPECT_FALSE(PlayerStatistics::fromNrbf(stored));
    EXPECT_TRUE(log.contains(std::string("PlayerStatistics: the stored statistics do not add up: ") + damage.reason));
  }
}

// ---- through the model and the store ----

class LifetimeStatisticsTest : public ripen::test::ModelFixture {
 protected:
  static constexpr const char* kLastCorner = "12121\r\n21212\r\n12121\r\n21212\r\n12120\r\n";

  // A started game on a full board but one corner, holding a 3 that merges with nothing there.
  void startLastTurn() { startOn({"12121", "21212", "12121", "21212", "12120"}, ripen::test::pieceOf(3)); }

  // The same game played to its end on a model of its own.
  static bool playLastTurn(GameModel& game) {
    game.InitModel(kLastCorner);
    game.StartGame();
    game.nextBoard = ripen::test::pieceOf(3);
    return game.PlayerPlacedPieceBoardOn(4, 4) && game.status == Quillmoor::Ripened::GameModelStatus::FINISHED;
  }
};

TEST_F(LifetimeStatisticsTest, AFinishedGameIsCountedWithItsBoardAndItsTime) {
  {
    const platform::LocalClock::Scope start(1'000'000);
    startLastTurn();
  }
  const platform::LocalClock::Scope end(1'000'095);
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(4, 4));
  ASSERT_EQ(model.status, Status::FINISHED);

  GameModel reader(9);
  const PlayerStatistics& stored = reader.lifetimeStatistics();
  EXPECT_EQ(stored.figure(Figure::GAMES_PLAYED), 1);
  EXPECT_EQ(stored.figure(Figure::MOVES), 1);
  EXPECT_EQ(stored.figure(Figure::SECONDS_PLAYED), 95);
  ASSERT_TRUE(stored.bestBoard());
  EXPECT_EQ(stored.bestBoard()->asString(), model.board->asString());
}

TEST_F(LifetimeStatisticsTest, TimeAwayDuringAPauseIsNotPlayed) {
  {
    const platform::LocalClock::Scope start(2'000'000);
    startLastTurn();
  }
  {
    const platform::LocalClock::Scope pause(2'000'030);
    ASSERT_TRUE(model.saveModel());
  }
  {
    const platform::LocalClock::Scope back(2'003'600);
    model.resumePlayClock();
  }
  const platform::LocalClock::Scope end(2'003'610);
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(4, 4));
  GameModel reader(9);
  EXPECT_EQ(reader.lifetimeStatistics().figure(Figure::SECONDS_PLAYED), 40);
}

// A store from before the record: nothing else changes, and the first game starts the figures.
TEST_F(LifetimeStatisticsTest, AStoreWrittenBeforeTheRecordStartsItAtTheNextGame) {
  startLastTurn();
  ASSERT_FALSE(SecurePlayerPrefs::HasKey(GameModel::LIFETIME_KEY));
  engine::Debug::Capture log;
  EXPECT_EQ(model.lifetimeStatistics().figure(Figure::GAMES_PLAYED), 0);
  EXPECT_TRUE(log.lines().empty()) << "an absent record is no fault";
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(4, 4));
  GameModel reader(9);
  EXPECT_EQ(reader.lifetimeStatistics().figure(Figure::GAMES_PLAYED), 1);
  EXPECT_TRUE(store->keptAside().empty());
}

TEST_F(LifetimeStatisticsTest, ADamagedRecordIsKeptAsideAndStartsAfresh) {
  finishTutorial();
  for (const std::string& damaged : {std::string("not even base64"), SecurePlayerPrefs::stringify(GameStats().toNrbf())}) {
    SCOPED_TRACE(damaged);
    SecurePlayerPrefs::SetString(GameModel::LIFETIME_KEY, damaged, password());
    SecurePlayerPrefs::Save();
    const std::string storedBytes = engine::PlayerPrefs::GetString(SecurePlayerPrefs::GenerateMD5(GameModel::LIFETIME_KEY));
    engine::Debug::Capture log;
    GameModel game(3);
    ASSERT_TRUE(playLastTurn(game));
    EXPECT_TRUE(log.contains("GameModel: the stored lifetime statistics (_playerStatistics) cannot be read; it counts as absent"));
    EXPECT_EQ(GameModel(4).lifetimeStatistics().figure(Figure::GAMES_PLAYED), 1) << "a fresh record";
    const auto kept = store->keptAside();
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const auto& value) { return value.value == storedBytes; }));
  }
}

}  // namespace
