#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/GameModel.h"
#include "model/PieceBounds.h"

namespace ripen::app {

// A player for development runs: makes one placement per call on a started game.
class Bot {
 public:
  // The held piece turned `rotations` quarter turns, with its cell [0, 0] on (x, y).
  struct Placement {
    int rotations;
    std::int32_t x;
    std::int32_t y;
  };

  virtual ~Bot() = default;
  virtual std::string name() const = 0;
  // The placement the bot takes for the held piece, without making it; none when the piece
  // fits nowhere (which a well-formed game never allows).
  virtual std::optional<Placement> choose(const Quillmoor::Ripened::GameModel& model) = 0;
  // Chooses and places; false when the held piece fits nowhere.
  bool playMove(Quillmoor::Ripened::GameModel& model);

  // Every placement that fits the board, each layout once; the piece is turned only where the
  // model lets the player turn it (so a single tile never is).
  static std::vector<Placement> validPlacements(const Quillmoor::Ripened::GameModel& model);
  // Calls visit(placement) for every placement that keeps the piece's tiles on the board,
  // whether the cells are free or not, in the order of validPlacements.
  template <class Visit>
  static void forEachOnBoard(const Quillmoor::Ripened::GameModel& model, Visit&& visit) {
    Quillmoor::Ripened::GameBoard piece = *model.nextBoard;
    const int layouts = model.pieceRotation() == Quillmoor::Ripened::PieceRotation::Allowed ? 4 : 1;
    const std::int32_t size = model.board->size();
    for (int rotations = 0; rotations < layouts; ++rotations) {
      const std::optional<Quillmoor::Ripened::PieceBounds> bounds = Quillmoor::Ripened::PieceBounds::of(piece);
      if (!bounds) break;
      for (std::int32_t x = -bounds->left; x < size - bounds->right; ++x) {
        for (std::int32_t y = -bounds->top; y < size - bounds->bottom; ++y) visit(Placement{rotations, x, y});
      }
      piece.rotateBoard();
    }
  }
  // Turns the held piece and places it through the model, as a player would.
  static void play(Quillmoor::Ripened::GameModel& model, const Placement& placement);
};

}  // namespace ripen::app
