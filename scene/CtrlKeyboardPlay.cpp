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
#include "ui/CtrlUIManager.h"

namespace Quillmoor::Ripened {

namespace {

using Common::Event::EventManager;

constexpr std::int32_t kFirstCell = 0;
constexpr std::int32_t kLastCell = GameModel::BOARD_SIZE - 1;
constexpr std::int32_t kStartRow = 2;
// A tween first moves the piece in the frame after the one that plays it; the move's first
// frame (at 60 frames a second) is stepped at once, so the frame that read the key shows it.
constexpr float kFirstStepSeconds = 1.0f / 60;

// The cells the tiles of a piece board take, counted from its top-left cell.
struct TileSpan {
  std::int32_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
};

TileSpan tileSpan(const GameBoard* piece) {
  TileSpan span{kLastCell, kFirstCell, kLastCell, kFirstCell};
  bool any = false;
  for (std::int32_t c = 0; piece && c < piece->size(); ++c) {
    for (std::int32_t r = 0; r < piece->size(); ++r) {
      if (!piece->pieces(c, r)) continue;
      any = true;
      span = {std::min(span.firstColumn, c), std::max(span.lastColumn, c), std::min(span.firstRow, r),
              std::max(span.lastRow, r)};
    }
  }
  return any ? span : TileSpan{};
}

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
  if (game->ui && !game->ui->playKeysLive()) return;  // the keys are the popup's

  const engine::Keyboard& keys = engine::Keyboard::of(gameObject().world());
  if (!holding_) pressPowerUps(keys);
  if (drag && !drag->isDragActive) return;  // the wand is armed: the piece stays where it is
  if (keys.GetKeyDown("Left")) move(-1, 0);
  if (keys.GetKeyDown("Right")) move(1, 0);
  if (keys.GetKeyDown("Up")) move(0, -1);
  if (keys.GetKeyDown("Down")) move(0, 1);
  if ((keys.GetKeyDown("Space") || keys.GetKeyDown("R")) && game->isBoardTwoPieces) {
    EventManager::SendEvent(Events::ON_ROTATE_PIECE, {&gameObject()});
    if (holding_) aim();  // the piece turns where it is held, kept on the board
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

void CtrlKeyboardPlay::move(std::int32_t dx, std::int32_t dy) {
  if (!holding_) {
    const CtrlGame* game = ctrlGame.get();
    column_ = game->isBoardTwoPieces ? kStartRow - 1 : kStartRow;
    row_ = kStartRow;
    holding_ = true;
    EventManager::SendEvent(Events::ON_DRAG_START, {&gameObject(), cursorPosition()});
  } else {
    column_ += dx;
    row_ += dy;
  }
  aim();
}

// Every tile of the piece stays on the board, however the piece is turned.
void CtrlKeyboardPlay::aim() {
  const CtrlGame* game = ctrlGame.get();
  const TileSpan span = tileSpan(game && game->model ? game->model->nextBoard.get() : nullptr);
  column_ = std::clamp(column_, kFirstCell - span.firstColumn, kLastCell - span.lastColumn);
  row_ = std::clamp(row_, kFirstCell - span.firstRow, kLastCell - span.lastRow);
  engine::Tweens::Kill(transform());
  engine::Tweens::DOMove(transform(), cursorPosition(), kMoveSeconds)->step(kFirstStepSeconds);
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
