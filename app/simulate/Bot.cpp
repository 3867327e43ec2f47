#include "app/simulate/Bot.h"

#include <stdexcept>

namespace ripen::app {

using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameModel;

std::vector<Bot::Placement> Bot::validPlacements(const GameModel& model) {
  std::vector<Placement> placements;
  placements.reserve(64);
  GameBoard piece = *model.nextBoard;
  int turns = 0;
  forEachOnBoard(model, [&](const Placement& placement) {
    for (; turns < placement.rotations; ++turns) piece.rotateBoard();
    if (model.board->IsValidMerge(piece, placement.x, placement.y)) placements.push_back(placement);
  });
  return placements;
}

bool Bot::playMove(GameModel& model) {
  const std::optional<Placement> placement = choose(model);
  if (placement) play(model, *placement);
  return placement.has_value();
}

void Bot::play(GameModel& model, const Placement& placement) {
  for (int i = 0; i < placement.rotations; ++i) model.RotatePiece();
  if (!model.PlayerPlacedPieceBoardOn(placement.x, placement.y)) {
    throw std::logic_error("Bot: a placement found valid was refused");
  }
}

}  // namespace ripen::app
