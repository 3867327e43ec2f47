/*
 * Looks up the game controller once, when the tile wakes, and forwards the clip's bombPieces call
 * to it.
 */
#include "scene/CtrlPiece.h"

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "scene/CtrlGame.h"

namespace Quillmoor::Ripened {

const engine::HandlerTable& CtrlPiece::classHandlers() {
  static const engine::HandlerTable table =
      engine::HandlerTable::For<CtrlPiece>().on("bombPieces", &CtrlPiece::bombPieces);
  return table;
}

void CtrlPiece::Awake() {
  if (engine::GameObject* managers = gameObject().world().Find(CtrlGame::kManagersName)) {
    gameManager = managers->GetComponent<CtrlGame>();
  }
}

void CtrlPiece::bombPieces() {
  CtrlGame* game = gameManager.get();
  if (!game) {
    engine::Debug::LogError("CtrlPiece on '" + gameObject().name() + "': no CtrlGame on \"Managers\" to explode for");
    return;
  }
  // Nothing about this tile is passed on. If Awake found no controller, the call ends above with a
  // logged error.
  game->onDestroyBombedPieces();
}

}  // namespace Quillmoor::Ripened
