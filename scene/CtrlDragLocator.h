#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/Vector.h"
#include "model/GameBoard.h"

namespace engine {
class GameObject;
}

namespace Quillmoor::Ripened {

// On the next-piece holder, beside DragTransformMobile: shows the drop shadows while the piece
// is dragged, snaps a drop to a board cell (ON_PLACE_PIECE) or rejects it
// (ON_PLACE_PIECE_FAILED), asks for a rotation on a tap below the board, and in wand mode
// turns a tap into the chosen cell (ON_PLACE_MAGIC_WAND).
//
// The snap: the holder's world position minus `offset` is the piece board's top-left cell;
// each axis is rounded to the nearest whole number (halves to even) and counts only within
// snapThreshold of it.
class CtrlDragLocator : public engine::Component, public engine::NamedOperations {
 public:
  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  void Start() override;

  void onTap(engine::GameObject* goTap, engine::Vector3 worldPosition);
  void onDragStart(engine::GameObject* goDrag, engine::Vector3 worldPosition);
  void onDragStop(engine::GameObject* goDrag, engine::Vector3 worldPosition);
  void onNextPiece(BoardPtr pieceBoard);
  void onPlaceMagicWand(std::int32_t x, std::int32_t y);
  void onMagicWandPlaced(std::int32_t x, std::int32_t y);
  void onActivateMagicWand();
  void onMagicWandFailed(std::int32_t x, std::int32_t y);

  engine::Vector2 offset{};
  float snapThreshold = 0.4f;
  bool dragging = false;
  bool isBoardTwoPieces = false;
  bool isMagicWandActive = false;

 private:
  void showShadows(engine::GameObject* goDrag, bool shown) const;
  void setWandMode(bool active);
};

}  // namespace Quillmoor::Ripened
