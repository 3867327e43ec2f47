#include "app/simulate/Bot.h"

#include <stdexcept>

namespace ripen::app {

using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameModel;

std::vector<Bot::Placement> Bot::validPlacements(const GameModel& model) {
  std::vector<Placement> placements;
  GameBoard piece = *model.nextBoard;
  const int layouts = piece.GetBoardPiecesCount() > 1 ? 4 : 1;
  const std::int32_t overhang = piece.size() - 1;
  for (int rotations = 0; rotations < layouts; ++rotations) {
    for (std::int32_t x = -overhang; x < model.board->size(); ++x) {
      for (std::int32_t y = -overhang; y < model.board->size(); ++y) {
        if (model.board->IsValidMerge(piece, x, y)) placements.push_back({rotations, x, y});
      }
    }
    piece.rotateBoard();
  }
  return placements;
}

void Bot::play(GameModel& model, const Placement& placement) {
  for (int i = 0; i < placement.rotations; ++i) model.RotatePiece();
  if (!model.PlayerPlacedPieceBoardOn(placement.x, placement.y)) {
    throw std::logic_error("Bot: a placement found valid was refused");
  }
}

}  // namespace ripen::app
