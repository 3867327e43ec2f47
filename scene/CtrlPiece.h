#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/NamedOperations.h"

namespace Quillmoor::Ripened {

class CtrlGame;

// Sits on every tile view. The explosion clip of the "E" tile calls bombPieces through a clip
// event, which hands it to the game controller on "Managers".
class CtrlPiece : public engine::Component, public engine::NamedOperations {
 public:
  // The clip of the view's root Animation that a tile in the blast of an explosion plays from
  // the start of the explosion until bombPieces removes it.
  static constexpr const char* kBlastClip = "blast";

  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  void Awake() override;
  void bombPieces();

  engine::ComponentRef<CtrlGame> gameManager;
};

}  // namespace Quillmoor::Ripened
