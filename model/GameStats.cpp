#include "model/GameStats.h"

#include <numeric>

#include "foundation/NrbfRegistry.h"
#include "model/NrbfRecord.h"
#include "model/TurnScore.h"

namespace Quillmoor::Ripened {

void GameStats::addMove(MovePtr move) {
  // Levels 1 to 7 map to indexes 0 to 6. A level outside that range makes at() throw before the
  // score, combos or move list change.
  for (const MergePtr& merge : move->merges) mergeCounts.at(static_cast<std::size_t>(merge->value - 1)) += merge->count;
  const auto merges = static_cast<std::int32_t>(move->merges.size());
  score += pointsOf(move->merges);
  if (merges > maxCombo) maxCombo = merges;
  // Counts turns, not merges: a turn with three merges adds 1 here and can raise maxCombo to 3.
  if (merges >= 2) ++comboCount;
  // Must stay last, since the move is emptied here and the lines above read it.
  moves.push_back(std::move(move));
}

std::int32_t GameStats::pointsOf(const std::vector<MergePtr>& merges) {
  TurnScore turn;
  for (const MergePtr& merge : merges) turn.add(merge->value, merge->count);
  return turn.points();
}

std::int32_t GameStats::getTotalPiecesMerged() const { return std::accumulate(mergeCounts.begin(), mergeCounts.end(), 0); }

std::int32_t GameStats::getWonCoins() const { return 2 * getTotalPiecesMerged(); }

std::int32_t GameStats::getWonCoinsWithReward(std::int32_t rewardMultiplier) const { return getWonCoins() * rewardMultiplier; }

// Only the part beyond the plain winnings: 7 merged tiles win 14 coins, so a multiplier of 3 gives
// 42 in total and 28 here. A multiplier of 1 gives 0.
std::int32_t GameStats::getAdditionalRewardCoins(std::int32_t rewardMultiplier) const {
  return getWonCoins() * rewardMultiplier - getWonCoins();
}

// Copies field by field to avoid copying the move list. A new figure must be added here too, or
// the result keeps its default.
GameStats GameStats::withoutMoves() const {
  GameStats figures;
  figures.mergeCounts = mergeCounts;
  figures.usedDestroyPiece = usedDestroyPiece;
  figures.usedJokerPiece = usedJokerPiece;
  figures.watchedAdForDoubleCoins = watchedAdForDoubleCoins;
  figures.score = score;
  figures.maxCombo = maxCombo;
  figures.comboCount = comboCount;
  return figures;
}

const NrbfClassPtr& GameStats::nrbfClass() {
  static const NrbfClassPtr recordClass = NrbfRegistry::global().add(NrbfClass(
      NrbfRecord::className("GameStats"),
      {NrbfMember::objectArray("moves", GameMove::nrbfClass()->name), NrbfMember::int32Array("mergeCounts"),
       NrbfMember::int32("usedDestroyPiece"), NrbfMember::int32("usedJokerPiece"),
       NrbfMember::boolean("watchedAdForDoubleCoins"), NrbfMember::int32("score"), NrbfMember::int32("maxCombo"),
       NrbfMember::int32("comboCount")}));
  return recordClass;
}

NrbfObjectPtr GameStats::toNrbf() const {
  // A fresh map suits a record stored alone; callers that store other records with the same tiles
  // pass their own map to the overload.
  PiecesToNrbf pieces;
  return toNrbf(pieces);
}

NrbfObjectPtr GameStats::toNrbf(PiecesToNrbf& pieces) const {
  auto object = NrbfObject::make(nrbfClass());
  object->set("moves", NrbfRecord::listOf(moves, GameMove::nrbfClass(), [&](const MovePtr& move) { return move->toNrbf(pieces); }))
      .set("mergeCounts", std::vector<std::int32_t>(mergeCounts.begin(), mergeCounts.end()))
      .set("usedDestroyPiece", usedDestroyPiece)
      .set("usedJokerPiece", usedJokerPiece)
      .set("watchedAdForDoubleCoins", watchedAdForDoubleCoins)
      .set("score", score)
      .set("maxCombo", maxCombo)
      .set("comboCount", comboCount);
  return object;
}

std::shared_ptr<GameStats> GameStats::fromNrbf(const NrbfObjectPtr& object) {
  if (!object || !object->is(nrbfClass()->name)) return nullptr;
  try {
    RecordsFromNrbf records;
    return fromNrbf(object, records);
  } catch (const NrbfError&) {
    // Only this root overload swallows the error; the one below lets it reach a caller that reads
    // a larger record.
    return nullptr;
  }
}

std::shared_ptr<GameStats> GameStats::fromNrbf(const NrbfObjectPtr& object, RecordsFromNrbf& records) {
  if (NrbfRecord::isAbsentOrThrow(object, nrbfClass())) return nullptr;
  auto stats = std::make_shared<GameStats>();
  for (const NrbfObjectPtr& item : NrbfRecord::listItems(*object, "moves", records)) {
    MovePtr move = GameMove::fromNrbf(item, records);
    if (!move) throw NrbfError("GameStats: a null move");
    stats->moves.push_back(std::move(move));
  }
  const auto counts = object->getInt32Array("mergeCounts");
  // The size must match exactly, because std::copy below writes into a fixed-size array without a
  // bounds check.
  if (!counts || counts->size() != stats->mergeCounts.size()) throw NrbfError("GameStats: mergeCounts needs 7 entries");
  std::copy(counts->begin(), counts->end(), stats->mergeCounts.begin());
  stats->usedDestroyPiece = object->getInt32("usedDestroyPiece");
  stats->usedJokerPiece = object->getInt32("usedJokerPiece");
  stats->watchedAdForDoubleCoins = object->getBool("watchedAdForDoubleCoins");
  stats->score = object->getInt32("score");
  stats->maxCombo = object->getInt32("maxCombo");
  stats->comboCount = object->getInt32("comboCount");
  return stats;
}

}  // namespace Quillmoor::Ripened
