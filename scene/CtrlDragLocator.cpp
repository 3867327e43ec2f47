/*
 * Turns taps and drags heard on the event bus into requests on the same bus: place the piece,
 * reject the drop, rotate, or use the wand on a cell. Start subscribes the handlers. A drop is
 * judged here by position alone, and CtrlGame then checks it against the game. Two flags steer the
 * flow: dragging pairs a drag's start with its stop, and isMagicWandActive decides how a tap is
 * read.
 */
#include "scene/CtrlDragLocator.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "scene/DragTransformMobile.h"

namespace Quillmoor::Ripened {

namespace {

using Common::Event::EventManager;

// Rows count down from 0 at the top, so a tap at world y = -5 gives b = 5 and lies below the
// board.
constexpr std::int32_t kLastBoardRow = 4;

}  // namespace

const engine::HandlerTable& CtrlDragLocator::classHandlers() {
  using L = CtrlDragLocator;
  static const engine::HandlerTable table = engine::HandlerTable::For<L>()
                                                .on("onTap", &L::onTap)
                                                .on("onDragStart", &L::onDragStart)
                                                .on("onDragStop", &L::onDragStop)
                                                .on("onNextPiece", &L::onNextPiece)
                                                .on("onPlaceMagicWand", &L::onPlaceMagicWand)
                                                .on("onMagicWandPlaced", &L::onMagicWandPlaced)
                                                .on("onActivateMagicWand", &L::onActivateMagicWand)
                                                .on("onMagicWandFailed", &L::onMagicWandFailed);
  return table;
}

void CtrlDragLocator::Start() {
  for (const std::string* event :
       {&Events::ON_TAP, &Events::ON_DRAG_START, &Events::ON_DRAG_STOP, &Events::ON_NEXT_PIECE,
        &Events::ON_PLACE_MAGIC_WAND, &Events::ON_MAGIC_WAND_PLACED, &Events::ON_ACTIVATE_MAGIC_WAND,
        &Events::ON_MAGIC_WAND_FAILED}) {
    EventManager::StartListening(*event, this);
  }
}

void CtrlDragLocator::onTap(engine::GameObject* goTap, engine::Vector3 worldPosition) {
  const auto a = static_cast<std::int32_t>(std::nearbyint(worldPosition.x));
  const auto b = static_cast<std::int32_t>(std::nearbyint(-worldPosition.y));
  // The wand comes first, so in wand mode a tap chooses a cell and does not rotate the piece. The
  // cell is not range-checked here.
  if (isMagicWandActive) {
    EventManager::SendEvent(Events::ON_PLACE_MAGIC_WAND, {a, b});
  } else if (b > kLastBoardRow && isBoardTwoPieces) {
    EventManager::SendEvent(Events::ON_ROTATE_PIECE, {goTap});
  }
}

void CtrlDragLocator::onDragStart(engine::GameObject* goDrag, engine::Vector3) {
  if (dragging) return;
  dragging = true;
  showShadows(goDrag, true);
}

void CtrlDragLocator::onDragStop(engine::GameObject* goDrag, engine::Vector3) {
  if (!dragging) return;
  dragging = false;
  showShadows(goDrag, false);
  const engine::Vector3 at = goDrag ? goDrag->transform().position() : engine::Vector3{};
  const float px = at.x - offset.x;
  const float py = at.y - offset.y;
  const float c = std::nearbyint(px);
  const float d = std::nearbyint(py);
  // Column -1 and row -1 (d = 1) pass because a piece board's first column or row may be empty.
  // With a threshold of 0.4, px = 2.3 snaps to 2, while px = 2.45 is 0.45 away and fails.
  const bool onBoard = c >= -1 && c < 6 && d > -6 && d <= 1 && std::abs(c - px) <= snapThreshold &&
                       std::abs(d - py) <= snapThreshold;
  const engine::Vector2 boardPosition{c, -d};
  EventManager::SendEvent(onBoard ? Events::ON_PLACE_PIECE : Events::ON_PLACE_PIECE_FAILED, {boardPosition});
}

void CtrlDragLocator::showShadows(engine::GameObject* goDrag, bool shown) const {
  const int tiles = isBoardTwoPieces ? 2 : 1;
  for (int tile = 1; tile <= tiles; ++tile) {
    // CtrlGame::onNextPiece gives the tile views these names; a change there must be matched here,
    // or the shadows are not found.
    const std::string name = "Piece" + std::to_string(tile) + " (1)";
    // A piece taken away during the drag (the game ended or went home) has no shadow to show.
    engine::GameObject* view = goDrag ? goDrag->findChild(name) : nullptr;
    if (!view || view->destroyPending()) continue;
    if (engine::GameObject* shadow = view->findChild("shadow")) {
      shadow->SetActive(shown);
    } else {
      engine::Debug::LogError("CtrlDragLocator: no shadow at '" + name + "/shadow' under the dragged piece");
    }
  }
}

void CtrlDragLocator::onNextPiece(BoardPtr pieceBoard) {
  isBoardTwoPieces = pieceBoard && pieceBoard->GetBoardPiecesCount() == 2;
}

void CtrlDragLocator::setWandMode(bool active) {
  isMagicWandActive = active;
  // Dragging is off while the wand is armed, so that the finger chooses a cell and does not carry
  // the piece away.
  if (auto* drag = GetComponent<DragTransformMobile>()) drag->isDragActive = !active;
}

// Wand mode ends on the choice itself, before the outcome is known, so the next tap is an ordinary
// one again.
void CtrlDragLocator::onPlaceMagicWand(std::int32_t, std::int32_t) { setWandMode(false); }

void CtrlDragLocator::onMagicWandPlaced(std::int32_t, std::int32_t) { setWandMode(false); }

void CtrlDragLocator::onActivateMagicWand() { setWandMode(true); }

void CtrlDragLocator::onMagicWandFailed(std::int32_t, std::int32_t) { setWandMode(false); }

}  // namespace Quillmoor::Ripened
