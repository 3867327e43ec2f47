#include "app/simulate/Bot.h"

#include <algorithm>
#include <stdexcept>

namespace ripen::app {

using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameModel;

namespace {

// The cells of the piece board that hold tiles span [lowX, highX] x [lowY, highY].
struct Extent {
  std::int32_t lowX, highX, lowY, highY;
};

Extent extentOf(const GameBoard& piece) {
  Extent e{piece.size(), -1, piece.size(), -1};
  for (std::int32_t x = 0; x < piece.size(); ++x) {
    for (std::int32_t y = 0; y < piece.size(); ++y) {
      if (!piece.pieces(x, y)) continue;
      e = {std::min(e.lowX, x), std::max(e.highX, x), std::min(e.lowY, y), std::max(e.highY, y)};
    }
  }
  return e;
}

}  // namespace

std::vector<Bot::Placement> Bot::validPlacements(const GameModel& model) {
  std::vector<Placement> placements;
  placements.reserve(64);
  GameBoard piece = *model.nextBoard;
  const int layouts = piece.GetBoardPiecesCount() > 1 ? 4 : 1;
  const std::int32_t size = model.board->size();
  for (int rotations = 0; rotations < layouts; ++rotations) {
    // Only origins that keep every tile on the board.
    const Extent e = extentOf(piece);
    for (std::int32_t x = -e.lowX; x < size - e.highX; ++x) {
      for (std::int32_t y = -e.lowY; y < size - e.highY; ++y) {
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
