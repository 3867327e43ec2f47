/*
 * Moves the object with a two-leg tween sequence, and a flag keeps rounds from overlapping.
 */
#include "content/DemoMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/HandlerTable.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tweens.h"

namespace ripen::content {

const engine::HandlerTable& DemoMover::classHandlers() {
  static const engine::HandlerTable table =
      engine::HandlerTable::For<DemoMover>().on("playRound", &DemoMover::playRound);
  return table;
}

void DemoMover::Start() { playRound(); }

void DemoMover::playRound() {
  // A request made during a round is dropped, not queued.
  if (moving_) return;
  moving_ = true;
  engine::Transform& t = transform();
  const float y = t.localPosition.y;
  auto round = engine::Tweens::DOSequence(gameObject().world());
  // From rest at x = -2 this leg covers 4 units in one second, and the next leg covers them back.
  round->append(engine::TransformTween::LocalMove(t, {kReach, y, 0}, kLegSeconds));
  round->append(engine::TransformTween::LocalMove(t, {-kReach, y, 0}, kLegSeconds));
  round->setTarget(&t);
  round->setLink(gameObject());
  round->onComplete([this] { moving_ = false; });
}

}  // namespace ripen::content
