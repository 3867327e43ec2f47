/*
 * Keeps a cursor cell for the held piece and slides the holder to it. Each frame Update lets a
 * finger's drag win, then checks that the game accepts play, and only then reads the keys. The
 * first arrow press starts the hold, later ones move the cursor, and drop ends it; holding_ ties
 * these steps together.
 */
#include "scene/CtrlKeyboardPlay.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "engine/tween/Tweens.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "scene/CtrlDragLocator.h"
#include "scene/CtrlGame.h"
#include "scene/DragTransformMobile.h"

namespace Quillmoor::Ripened {

namespace {

using Common::Event::EventManager;

constexpr std::int32_t kFirstCell = 0;
constexpr std::int32_t kLastCell = GameModel::BOARD_SIZE - 1;
constexpr std::int32_t kStartRow = 2;

}  // namespace

void CtrlKeyboardPlay::Update() {
  const CtrlGame* game = ctrlGame.get();
  const auto* drag = GetComponent<DragTransformMobile>();
  if (drag && drag->dragging) {
    holding_ = false;  // a finger took the piece; its drop ends the hold
    return;
  }
  if (!game || !game->isPlaying() || game->isRecycling()) {
    if (holding_) drop();  // let go: the controller refuses a drop while no game runs
    return;
  }
  const engine::Keyboard& keys = engine::Keyboard::of(gameObject().world());
  // Skipped during a hold, so B or W cannot start a power-up while the keyboard has the piece.
  if (!holding_) pressPowerUps(keys);
  if (drag && !drag->isDragActive) return;  // the wand is armed: the piece stays where it is
  if (keys.GetKeyDown("Left")) move(-1, 0);
  if (keys.GetKeyDown("Right")) move(1, 0);
  if (keys.GetKeyDown("Up")) move(0, -1);
  if (keys.GetKeyDown("Down")) move(0, 1);
  if ((keys.GetKeyDown("Space") || keys.GetKeyDown("R")) && game->isBoardTwoPieces) {
    EventManager::SendEvent(Events::ON_ROTATE_PIECE, {&gameObject()});
  }
  if (keys.GetKeyDown("Enter")) drop();
}

void CtrlKeyboardPlay::pressPowerUps(const engine::Keyboard& keys) {
  if (keys.GetKeyDown("W") && magicWandControl) magicWandControl.get()->Press();
  if (keys.GetKeyDown("B") && recycleBinControl) recycleBinControl.get()->Press();
}

// World y runs against the rows: column 2, row 3 gives (2, -3) before the locator's offset is
// added. The holder keeps its own z.
engine::Vector3 CtrlKeyboardPlay::cursorPosition() const {
  const auto* locator = GetComponent<CtrlDragLocator>();
  const engine::Vector2 offset = locator ? locator->offset : engine::Vector2{};
  return {static_cast<float>(column_) + offset.x, static_cast<float>(-row_) + offset.y, transform().position().z};
}

// Needs a set ctrlGame, which Update has checked. The press that starts a hold ignores its
// direction and puts the piece at the start cell: column 1 for a two-tile piece, column 2 for a
// single one, both on row 2.
void CtrlKeyboardPlay::move(std::int32_t dx, std::int32_t dy) {
  if (!holding_) {
    const CtrlGame* game = ctrlGame.get();
    column_ = game->isBoardTwoPieces ? kStartRow - 1 : kStartRow;
    row_ = kStartRow;
    holding_ = true;
    EventManager::SendEvent(Events::ON_DRAG_START, {&gameObject(), cursorPosition()});
  } else {
    column_ = std::clamp(column_ + dx, kFirstCell, kLastCell);
    row_ = std::clamp(row_ + dy, kFirstCell, kLastCell);
  }
  // Ends the slide of the previous key press, so two tweens do not pull the holder to different
  // cells.
  engine::Tweens::Kill(transform());
  engine::Tweens::DOMove(transform(), cursorPosition(), kMoveSeconds);
}

void CtrlKeyboardPlay::drop() {
  if (!holding_) return;
  holding_ = false;
  // The slide may still be under way; the holder is put exactly on the cursor before the event
  // reports that position.
  engine::Tweens::Kill(transform());
  transform().setPosition(cursorPosition());
  EventManager::SendEvent(Events::ON_DRAG_STOP, {&gameObject(), cursorPosition()});
}

}  // namespace Quillmoor::Ripened
