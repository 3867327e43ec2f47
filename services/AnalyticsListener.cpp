#include "services/AnalyticsListener.h"

#include <string>

#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "model/GameModel.h"
#include "services/CtrlAdsManager.h"
#include "services/CtrlFirebase.h"

namespace Quillmoor::Ripened {

namespace {

using Common::Event::EventManager;
using Names = CtrlFirebase::FirebaseRipenedEvents;
using Params = CtrlFirebase::FirebaseRipenedParams;

}  // namespace

const engine::HandlerTable& AnalyticsListener::classHandlers() {
  using A = AnalyticsListener;
  // Built on the first call and shared by all instances afterwards. Its thirteen entries match the
  // thirteen events subscribed in Start(), so a new event needs an entry here, a subscription
  // there and a handler.
  static const engine::HandlerTable table = engine::HandlerTable::For<A>()
                                                .on("onGameStateChange", &A::onGameStateChange)
                                                .on("onPiecePlaced", &A::onPiecePlaced)
                                                .on("onPlacePieceFailed", &A::onPlacePieceFailed)
                                                .on("onAfterMerge", &A::onAfterMerge)
                                                .on("onAfterBomb", &A::onAfterBomb)
                                                .on("onNextPieceChanged", &A::onNextPieceChanged)
                                                .on("onMagicWandPlaced", &A::onMagicWandPlaced)
                                                .on("onMagicWandFailed", &A::onMagicWandFailed)
                                                .on("onCoinsDoubled", &A::onCoinsDoubled)
                                                .on("onRotatePiece", &A::onRotatePiece)
                                                .on("onDragStart", &A::onDragStart)
                                                .on("onCoinsChange", &A::onCoinsChange)
                                                .on("onRewardedVideoShown", &A::onRewardedVideoShown);
  return table;
}

void AnalyticsListener::Start() {
  // The list holds pointers to the event names, so no string is copied for the loop.
  for (const std::string* event :
       {&Events::ON_GAME_STATE_CHANGE, &Events::ON_PIECE_PLACED, &Events::ON_PLACE_PIECE_FAILED, &Events::ON_AFTER_MERGE,
        &Events::ON_AFTER_BOMB, &Events::ON_NEXT_PIECE_CHANGED, &Events::ON_MAGIC_WAND_PLACED,
        &Events::ON_MAGIC_WAND_FAILED, &Events::ON_COINS_DOUBLED, &Events::ON_ROTATE_PIECE, &Events::ON_DRAG_START,
        &Events::ON_COINS_CHANGE, &Events::ON_REWARDED_VIDEO_SHOWN}) {
    EventManager::StartListening(*event, this);
  }
}

void AnalyticsListener::onGameStateChange(GameModel* model) {
  if (!model || !model->state) return;
  // A continued game was counted when it first started.
  if (model->status == GameModelStatus::STARTED) {
    if (model->continuedGame()) return;
    CtrlFirebase::LogEvent(Names::GAME_START, {{Params::PLAYER_LEVEL, model->state->level}});
  } else if (model->status == GameModelStatus::FINISHED && model->stats) {
    const GameStats& stats = *model->stats;
    CtrlFirebase::LogEvent(Names::GAME_OVER, {{Params::GAME_XP, stats.getTotalPiecesMerged()},
                                              {Params::GAME_COMBO, stats.comboCount},
                                              {Params::GAME_MAX_COMBO, stats.maxCombo},
                                              {Params::PLAYER_LEVEL, model->state->level},
                                              {Params::GAME_SCORE, stats.score}});
  }
}

void AnalyticsListener::onPiecePlaced(MovePtr) { CtrlFirebase::LogEvent(Names::GAME_ON_PIECE_PLACED); }

void AnalyticsListener::onPlacePieceFailed(engine::Vector2) { CtrlFirebase::LogEvent(Names::GAME_ON_PLACE_PIECE_FAILED); }

void AnalyticsListener::onAfterMerge(MergePtr) { CtrlFirebase::LogEvent(Names::GAME_ON_PIECE_MERGED); }

// The position and the pieces hit are not reported, only that a bomb went off.
void AnalyticsListener::onAfterBomb(std::int32_t, std::int32_t, std::vector<PiecePtr>) {
  CtrlFirebase::LogEvent(Names::GAME_ON_BOMB);
}

// A change of the next piece is what analytics receives as the recycle bin event.
void AnalyticsListener::onNextPieceChanged() { CtrlFirebase::LogEvent(Names::GAME_ON_RECYCLE_BIN); }

void AnalyticsListener::onMagicWandPlaced(std::int32_t, std::int32_t) { CtrlFirebase::LogEvent(Names::GAME_ON_MAGIC_WAND); }

// A wand that worked is switched off with ON_MAGIC_WAND_FAILED, sent by a listener of its
// success while that is being delivered: it is no failure.
void AnalyticsListener::onMagicWandFailed(std::int32_t, std::int32_t) {
  // The answer depends on timing: sent from inside the delivery of ON_MAGIC_WAND_PLACED, the event
  // is skipped; sent at another time, it is logged as a failure.
  if (EventManager::IsDelivering(Events::ON_MAGIC_WAND_PLACED)) return;
  CtrlFirebase::LogEvent(Names::GAME_ON_MAGIC_WAND_FAILED);
}

void AnalyticsListener::onCoinsDoubled() {
  const CtrlAdsManager* ads = CtrlAdsManager::Instance();
  // Reports the multiplier drawn last, so the draw has to come before the doubling event: after a
  // draw of 3 the parameter is 3. Without an ads controller it is 0, the same value as before the
  // first draw.
  CtrlFirebase::LogEvent(Names::GAME_ON_MULTIPLY_COINS, {{Params::GAME_REWARD_MULTIPLIER, ads ? ads->rewardMultiplier : 0}});
}

void AnalyticsListener::onRotatePiece(engine::GameObject*) { CtrlFirebase::LogEvent(Names::GAME_ON_PIECE_ROTATE); }

void AnalyticsListener::onDragStart(engine::GameObject*, engine::Vector3) {
  CtrlFirebase::LogEvent(Names::GAME_ON_PIECE_GRABBED);
}

void AnalyticsListener::onCoinsChange(std::int32_t balance, std::int32_t addedAmount) {
  // The event's arguments come as balance, then amount; the parameters are matched by name, so
  // their order in this list does not matter.
  CtrlFirebase::LogEvent(Names::GAME_ON_COINS_CHANGE,
                         {{Params::GAME_COINS_ADDED, addedAmount}, {Params::GAME_COINS_BALANCE, balance}});
}

void AnalyticsListener::onRewardedVideoShown() { CtrlFirebase::LogEvent(Names::GAME_ON_REWARDED_VIDEO_SHOWN); }

}  // namespace Quillmoor::Ripened
