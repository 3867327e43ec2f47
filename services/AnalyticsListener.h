#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/Vector.h"
#include "model/GameMerge.h"
#include "model/GameMove.h"
#include "model/GamePiece.h"

namespace engine {
class GameObject;
}

namespace Quillmoor::Ripened {

class GameModel;

// Turns thirteen game events into analytics events (CtrlFirebase::LogEvent), one each, with
// the values of that moment. It keeps no state and registers on its first frame.
class AnalyticsListener : public engine::Component, public engine::NamedOperations {
 public:
  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  void Start() override;

  void onGameStateChange(GameModel* model);
  void onPiecePlaced(MovePtr move);
  void onPlacePieceFailed(engine::Vector2 boardPosition);
  void onAfterMerge(MergePtr merge);
  void onAfterBomb(std::int32_t x, std::int32_t y, std::vector<PiecePtr> pieces);
  void onNextPieceChanged();
  void onMagicWandPlaced(std::int32_t x, std::int32_t y);
  void onMagicWandFailed(std::int32_t x, std::int32_t y);
  void onCoinsDoubled();
  void onRotatePiece(engine::GameObject* go);
  void onDragStart(engine::GameObject* goDrag, engine::Vector3 worldPosition);
  void onCoinsChange(std::int32_t balance, std::int32_t addedAmount);
  void onRewardedVideoShown();
};

}  // namespace Quillmoor::Ripened
