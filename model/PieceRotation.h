#pragma once

namespace Quillmoor::Ripened {

// Whether the piece to place may be turned now (GameModel::pieceRotation), and if not, why.
enum class PieceRotation {
  Allowed,
  SingleTile,     // one tile has nothing to turn
  TutorialStep,   // the tutorial's second piece must be placed as it lies
};

}  // namespace Quillmoor::Ripened
