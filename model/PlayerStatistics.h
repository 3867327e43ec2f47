#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "model/GameBoard.h"
#include "model/GameStats.h"

namespace Quillmoor::Ripened {

// The player's figures over every finished game: games played, best, average and median score,
// moves, tiles merged by value, explosions, the longest combo, coins won, time played, the
// games played with take-backs, the last LAST_SCORES scores and the board of the best game as
// it ended.
//
// The record stays the same size however many games it counts: sums and counts, the last
// scores, and the scores as a histogram for the median. The histogram keeps every score below
// EXACT_SCORES apart, so the median is exact there; above, scores share buckets of 1/128 of
// their power of two, and the median is within 0.4 % of the true one. Sums stop at the largest
// 32-bit value rather than wrap.
//
// Stored under GameModel::LIFETIME_KEY as Quillmoor.Ripened.PlayerStatistics, versioned: the
// scalar figures are a list that later versions extend at its end. A reader takes the figures
// it knows and carries the ones it does not know along unchanged when it writes the record;
// the figures an earlier version did not have start at 0.
class PlayerStatistics {
 public:
  // The version this build writes, and the scalar figures it knows, in their stored order.
  static constexpr std::int32_t VERSION = 2;
  enum Figure : std::size_t {
    GAMES_PLAYED,
    BEST_SCORE,
    TOTAL_SCORE,
    MOVES,
    EXPLOSIONS,
    LONGEST_COMBO,
    COINS_WON,
    SECONDS_PLAYED,
    // Since version 2.
    TAKE_BACK_GAMES,
    FIGURE_COUNT
  };
  // The figures of the first version.
  static constexpr std::size_t VERSION_1_FIGURES = TAKE_BACK_GAMES;
  static constexpr std::size_t LAST_SCORES = 50;
  static constexpr std::int32_t EXACT_SCORES = 4096;

  // Counts one finished game, the board it ended on and whether a drop of it was taken back.
  void addGame(const GameStats& game, const GameBoard& finalBoard, bool withTakeBacks = false);
  // Seconds spent in games; a negative span counts as none.
  void addSecondsPlayed(std::int64_t seconds);

  std::int32_t figure(Figure which) const { return figures_[which]; }
  const std::array<std::int32_t, GamePiece::E>& tilesMerged() const { return tilesMerged_; }
  // Oldest first.
  const std::vector<std::int32_t>& lastScores() const { return lastScores_; }
  // Null before the first game.
  const BoardPtr& bestBoard() const { return bestBoard_; }
  // Both nullopt before the first game; the median of an even count is the mean of the two
  // middle scores.
  std::optional<double> averageScore() const;
  std::optional<double> medianScore() const;

  // The histogram bucket a score falls in, named by its lowest score, and its width.
  static std::int32_t bucketOf(std::int32_t score);
  static std::int32_t bucketWidth(std::int32_t bucket);

  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf() const;
  // Null, with a log line that says why, for anything but a whole record that adds up: a
  // version of at least 1 with the figures it needs, none negative, no more games with
  // take-backs than games, seven merge counts, at most
  // LAST_SCORES last scores (as many as the games, up to that), ascending buckets with counts
  // that add up to the games, and a best board of 5 x 5 tiles of 1 to 7.
  static std::shared_ptr<PlayerStatistics> fromNrbf(const NrbfObjectPtr& object);

 private:
  void countScore(std::int32_t score);
  // The score of rank `rank` (from 0) in the histogram, as its bucket stands for it.
  double scoreOfRank(std::int64_t rank) const;
  void checkConsistent() const;

  std::int32_t version_ = VERSION;
  std::array<std::int32_t, FIGURE_COUNT> figures_{};
  std::vector<std::int32_t> laterFigures_;  // figures of a later version, kept as read
  std::array<std::int32_t, GamePiece::E> tilesMerged_{};
  std::vector<std::int32_t> lastScores_;
  std::vector<std::pair<std::int32_t, std::int32_t>> scoreCounts_;  // (bucket, games), ascending
  BoardPtr bestBoard_;
};

}  // namespace Quillmoor::Ripened
