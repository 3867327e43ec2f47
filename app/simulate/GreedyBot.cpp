#include "app/simulate/GreedyBot.h"

namespace ripen::app {

using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::ValueBoard;

std::optional<Bot::Placement> GreedyBot::choose(const GameModel& model) {
  const ValueBoard board(*model.board);
  ValueBoard piece(*model.nextBoard);
  int pieceTurns = 0;
  std::optional<Placement> best;
  std::int32_t bestScore = -1;
  int ties = 0;
  forEachOnBoard(model, [&](const Placement& placement) {
    if (placement.rotations != pieceTurns) {
      pieceTurns = placement.rotations;
      piece = ValueBoard(*model.nextBoard, pieceTurns);
    }
    const Quillmoor::Ripened::PlacementPreview preview = GameModel::previewPlacement(board, piece, placement.x, placement.y);
    if (!preview.fits) return;
    if (preview.points > bestScore) {
      best = placement;
      bestScore = preview.points;
      ties = 1;
    } else if (preview.points == bestScore && std::uniform_int_distribution<int>(0, ties++)(random_) == 0) {
      best = placement;  // each of the tied placements is kept with equal chance
    }
  });
  return best;
}

}  // namespace ripen::app
