#include "app/simulate/GreedyBot.h"

#include "model/SilentEventSender.h"

namespace ripen::app {

using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GameMove;
using Quillmoor::Ripened::GameStats;

GreedyBot::GreedyBot(std::uint32_t seed) : random_(seed), scratch_(seed) {
  scratch_.setEventSender(Quillmoor::Ripened::SilentEventSender::shared());
}

bool GreedyBot::playMove(GameModel& model) {
  const std::vector<Placement> placements = validPlacements(model);
  if (placements.empty()) return false;
  const Placement* best = nullptr;
  std::int32_t bestScore = -1;
  int ties = 0;
  for (const Placement& placement : placements) {
    const std::int32_t score = scoreOf(model, placement);
    if (score > bestScore) {
      best = &placement;
      bestScore = score;
      ties = 1;
    } else if (score == bestScore && std::uniform_int_distribution<int>(0, ties++)(random_) == 0) {
      best = &placement;  // each of the tied placements is kept with equal chance
    }
  }
  play(model, *best);
  return true;
}

std::int32_t GreedyBot::scoreOf(const GameModel& model, const Placement& placement) {
  scratch_.board = std::make_shared<GameBoard>(*model.board);
  scratch_.nextBoard = std::make_shared<GameBoard>(*model.nextBoard);
  for (int i = 0; i < placement.rotations; ++i) scratch_.nextBoard->rotateBoard();
  if (!scratch_.board->Merge(*scratch_.nextBoard, placement.x, placement.y)) return -1;
  const std::int32_t size = scratch_.nextBoard->size();
  GameStats turn;
  turn.addMove(std::make_shared<GameMove>(scratch_.nextBoard, placement.x, placement.y,
                                          scratch_.CalculateMerge(placement.x, placement.y, size, size)));
  return turn.score;
}

}  // namespace ripen::app
