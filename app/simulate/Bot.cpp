/*
 * Lists where the held piece fits and carries out a chosen placement on the model. playMove joins
 * the two: a derived bot's choose picks from validPlacements, and play repeats that choice with
 * real turns.
 */
#include "app/simulate/Bot.h"

#include <stdexcept>

#include "model/PieceBounds.h"

namespace ripen::app {

using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::PieceBounds;
using Quillmoor::Ripened::GameModel;

std::vector<Bot::Placement> Bot::validPlacements(const GameModel& model) {
  std::vector<Placement> placements;
  placements.reserve(64);
  GameBoard piece = *model.nextBoard;
  const int layouts = model.pieceRotation() == Quillmoor::Ripened::PieceRotation::Allowed ? 4 : 1;
  const std::int32_t size = model.board->size();
  for (int rotations = 0; rotations < layouts; ++rotations) {
    const std::optional<PieceBounds> bounds = PieceBounds::of(piece);
    // Origins may be negative when the piece's first columns are empty: tiles in columns 1 to 2 on
    // a board of size 5 allow x from -1 to 2.
    if (!bounds) break;
    // Only origins that keep every tile on the board.
    for (std::int32_t x = -bounds->left; x < size - bounds->right; ++x) {
      for (std::int32_t y = -bounds->top; y < size - bounds->bottom; ++y) {
        if (model.board->IsValidMerge(piece, x, y)) placements.push_back({rotations, x, y});
      }
    }
    // Turns the local piece, leaving the model's for play to turn.
    piece.rotateBoard();
  }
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
