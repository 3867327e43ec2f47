#include "model/PlayerStatistics.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
#include <string>

#include "engine/log/Debug.h"
#include "foundation/NrbfRegistry.h"
#include "model/NrbfRecord.h"

namespace Quillmoor::Ripened {

namespace {

constexpr std::int32_t BOARD_SIZE = 5;
// Buckets per power of two above the exact scores.
constexpr int BUCKET_BITS = 7;

[[noreturn]] void refuse(const std::string& why) { throw NrbfError(why); }

void addTo(std::int32_t& sum, std::int64_t amount) {
  constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
  sum = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum + std::max<std::int64_t>(amount, 0), 0, most));
}

std::int32_t explosionsOf(const GameStats& game) {
  std::int32_t explosions = 0;
  for (const MovePtr& move : game.moves) {
    for (const MergePtr& merge : move->merges) explosions += merge->value == GamePiece::E ? 1 : 0;
  }
  return explosions;
}

// The values of the board on tiles of their own, so that the record shares nothing with a game.
BoardPtr copyOf(const GameBoard& board) {
  auto copy = std::make_shared<GameBoard>(board.size());
  for (std::int32_t x = 0; x < board.size(); ++x) {
    for (std::int32_t y = 0; y < board.size(); ++y) {
      if (const PiecePtr& tile = board.pieces(x, y)) copy->setPiece(x, y, std::make_shared<GamePiece>(tile->value));
    }
  }
  return copy;
}

std::vector<std::int32_t> int32Array(const NrbfObject& object, const char* member) {
  std::optional<std::vector<std::int32_t>> values = object.getInt32Array(member);
  if (!values) refuse(std::string(member) + " is missing");
  return std::move(*values);
}

}  // namespace

std::int32_t PlayerStatistics::bucketOf(std::int32_t score) {
  if (score < EXACT_SCORES) return std::max(score, 0);
  return score & ~(bucketWidth(score) - 1);
}

std::int32_t PlayerStatistics::bucketWidth(std::int32_t bucket) {
  if (bucket < EXACT_SCORES) return 1;
  const int highestBit = std::bit_width(static_cast<std::uint32_t>(bucket)) - 1;
  return std::int32_t{1} << (highestBit - BUCKET_BITS);
}

void PlayerStatistics::addGame(const GameStats& game, const GameBoard& finalBoard, bool withTakeBacks) {
  if (game.score > figures_[BEST_SCORE] || figures_[GAMES_PLAYED] == 0) {
    figures_[BEST_SCORE] = std::max(game.score, 0);
    bestBoard_ = copyOf(finalBoard);
  }
  addTo(figures_[GAMES_PLAYED], 1);
  addTo(figures_[TOTAL_SCORE], game.score);
  addTo(figures_[MOVES], static_cast<std::int64_t>(game.moves.size()));
  addTo(figures_[EXPLOSIONS], explosionsOf(game));
  figures_[LONGEST_COMBO] = std::max(figures_[LONGEST_COMBO], game.maxCombo);
  addTo(figures_[COINS_WON], game.getWonCoins());
  if (withTakeBacks) addTo(figures_[TAKE_BACK_GAMES], 1);
  for (std::size_t v = 0; v < tilesMerged_.size(); ++v) addTo(tilesMerged_[v], game.mergeCounts[v]);
  lastScores_.push_back(std::max(game.score, 0));
  if (lastScores_.size() > LAST_SCORES) lastScores_.erase(lastScores_.begin());
  countScore(std::max(game.score, 0));
}

void PlayerStatistics::addSecondsPlayed(std::int64_t seconds) { addTo(figures_[SECONDS_PLAYED], seconds); }

void PlayerStatistics::countScore(std::int32_t score) {
  const std::int32_t bucket = bucketOf(score);
  const auto at = std::lower_bound(scoreCounts_.begin(), scoreCounts_.end(), bucket,
                                   [](const auto& entry, std::int32_t key) { return entry.first < key; });
  if (at != scoreCounts_.end() && at->first == bucket) {
    addTo(at->second, 1);
  } else {
    scoreCounts_.insert(at, {bucket, 1});
  }
}

std::optional<double> PlayerStatistics::averageScore() const {
  if (figures_[GAMES_PLAYED] == 0) return std::nullopt;
  return static_cast<double>(figures_[TOTAL_SCORE]) / figures_[GAMES_PLAYED];
}

std::optional<double> PlayerStatistics::medianScore() const {
  const std::int64_t games = figures_[GAMES_PLAYED];
  if (games == 0) return std::nullopt;
  return (scoreOfRank((games - 1) / 2) + scoreOfRank(games / 2)) / 2;
}

// A wide bucket stands for the middle of its scores.
double PlayerStatistics::scoreOfRank(std::int64_t rank) const {
  std::int64_t below = 0;
  for (const auto& [bucket, games] : scoreCounts_) {
    below += games;
    if (rank < below) return bucket + (bucketWidth(bucket) - 1) / 2.0;
  }
  return scoreCounts_.empty() ? 0 : scoreCounts_.back().first;
}

// ---- the stored record ----

const NrbfClassPtr& PlayerStatistics::nrbfClass() {
  static const NrbfClassPtr recordClass = NrbfRegistry::global().add(NrbfClass(
      NrbfRecord::className("PlayerStatistics"),
      {NrbfMember::int32("version"), NrbfMember::int32Array("figures"), NrbfMember::int32Array("tilesMerged"),
       NrbfMember::int32Array("lastScores"), NrbfMember::int32Array("scoreBuckets"),
       NrbfMember::int32Array("scoreBucketGames"), NrbfMember::object("bestBoard", GameBoard::nrbfClass()->name)}));
  return recordClass;
}

NrbfObjectPtr PlayerStatistics::toNrbf() const {
  std::vector<std::int32_t> figures(figures_.begin(), figures_.end());
  figures.insert(figures.end(), laterFigures_.begin(), laterFigures_.end());
  std::vector<std::int32_t> buckets;
  std::vector<std::int32_t> games;
  for (const auto& [bucket, count] : scoreCounts_) {
    buckets.push_back(bucket);
    games.push_back(count);
  }
  PiecesToNrbf pieces;
  auto object = NrbfObject::make(nrbfClass());
  object->set("version", version_)
      .set("figures", std::move(figures))
      .set("tilesMerged", std::vector<std::int32_t>(tilesMerged_.begin(), tilesMerged_.end()))
      .set("lastScores", lastScores_)
      .set("scoreBuckets", std::move(buckets))
      .set("scoreBucketGames", std::move(games))
      .set("bestBoard", bestBoard_ ? bestBoard_->toNrbf(pieces) : nullptr);
  return object;
}

std::shared_ptr<PlayerStatistics> PlayerStatistics::fromNrbf(const NrbfObjectPtr& object) {
  if (!object) return nullptr;
  try {
    if (!object->is(nrbfClass()->name)) refuse("the stored record is a " + object->className());
    auto statistics = std::make_shared<PlayerStatistics>();
    const std::int32_t version = object->getInt32("version");
    if (version < 1) refuse("version " + std::to_string(version));
    // An earlier version's record is written back as this version's, with its new figures.
    statistics->version_ = std::max(version, VERSION);
    const std::vector<std::int32_t> figures = int32Array(*object, "figures");
    const std::size_t needed = version == 1 ? VERSION_1_FIGURES : FIGURE_COUNT;
    if (figures.size() < needed) refuse(std::to_string(figures.size()) + " figures of version " + std::to_string(version));
    const std::size_t known = std::min<std::size_t>(figures.size(), FIGURE_COUNT);
    std::copy_n(figures.begin(), known, statistics->figures_.begin());
    statistics->laterFigures_.assign(figures.begin() + static_cast<std::ptrdiff_t>(known), figures.end());
    const std::vector<std::int32_t> tiles = int32Array(*object, "tilesMerged");
    if (tiles.size() != statistics->tilesMerged_.size()) refuse(std::to_string(tiles.size()) + " merge counts");
    std::copy(tiles.begin(), tiles.end(), statistics->tilesMerged_.begin());
    statistics->lastScores_ = int32Array(*object, "lastScores");
    const std::vector<std::int32_t> buckets = int32Array(*object, "scoreBuckets");
    const std::vector<std::int32_t> games = int32Array(*object, "scoreBucketGames");
    if (buckets.size() != games.size()) refuse("score buckets without their games");
    for (std::size_t i = 0; i < buckets.size(); ++i) statistics->scoreCounts_.emplace_back(buckets[i], games[i]);
    RecordsFromNrbf records;
    statistics->bestBoard_ = GameBoard::fromNrbf(object->getObject("bestBoard"), records);
    statistics->checkConsistent();
    return statistics;
  } catch (const NrbfError& error) {
    engine::Debug::LogWarning(std::string("PlayerStatistics: the stored statistics do not add up: ") + error.what());
    return nullptr;
  }
}

void PlayerStatistics::checkConsistent() const {
  const auto negative = [](std::int32_t value) { return value < 0; };
  if (std::any_of(figures_.begin(), figures_.end(), negative) || std::any_of(tilesMerged_.begin(), tilesMerged_.end(), negative) ||
      std::any_of(lastScores_.begin(), lastScores_.end(), negative)) {
    refuse("a negative figure");
  }
  const std::int32_t games = figures_[GAMES_PLAYED];
  if (figures_[TAKE_BACK_GAMES] > games) refuse(std::to_string(figures_[TAKE_BACK_GAMES]) + " games with take-backs of " + std::to_string(games));
  if (lastScores_.size() != std::min<std::size_t>(static_cast<std::size_t>(games), LAST_SCORES)) {
    refuse(std::to_string(lastScores_.size()) + " last scores of " + std::to_string(games) + " games");
  }
  if (std::any_of(lastScores_.begin(), lastScores_.end(), [&](std::int32_t s) { return s > figures_[BEST_SCORE]; })) {
    refuse("a last score above the best");
  }
  std::int64_t counted = 0;
  for (std::size_t i = 0; i < scoreCounts_.size(); ++i) {
    const auto [bucket, count] = scoreCounts_[i];
    if (bucket < 0 || bucketOf(bucket) != bucket || count <= 0 || (i > 0 && bucket <= scoreCounts_[i - 1].first)) {
      refuse("score bucket " + std::to_string(bucket) + " of " + std::to_string(count) + " games");
    }
    counted += count;
  }
  if (counted != games) refuse("the score buckets count " + std::to_string(counted) + " of " + std::to_string(games) + " games");
  if (games > 0 && !bestBoard_) refuse("no best board");
  if (!bestBoard_) return;
  if (bestBoard_->size() != BOARD_SIZE) refuse("the best board is " + std::to_string(bestBoard_->size()) + " cells wide");
  for (std::int32_t x = 0; x < BOARD_SIZE; ++x) {
    for (std::int32_t y = 0; y < BOARD_SIZE; ++y) {
      const PiecePtr& tile = bestBoard_->pieces(x, y);
      if (tile && (tile->value < 1 || tile->value > GamePiece::E)) refuse("the best board holds a tile of value " + std::to_string(tile->value));
    }
  }
}

}  // namespace Quillmoor::Ripened
