#include "scene/DragTransformMobile.h"

#include "engine/core/World.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "scene/CtrlGame.h"

namespace Quillmoor::Ripened {

namespace {

using Common::Event::EventManager;

}  // namespace

// The callbacks capture this, so the ids are kept for OnDisable to remove exactly these four.
void DragTransformMobile::OnEnable() {
  engine::Touch& touch = engine::Touch::of(gameObject().world());
  tapId_ = touch.onFingerTap().add([this](const engine::Finger& f) { OnFingerTap(f); });
  downId_ = touch.onFingerDown().add([this](const engine::Finger& f) { OnFingerDown(f); });
  upId_ = touch.onFingerUp().add([this](const engine::Finger& f) { OnFingerUp(f); });
  setId_ = touch.onFingerUpdate().add([this](const engine::Finger& f) { OnFingerSet(f); });
}

void DragTransformMobile::OnDisable() {
  engine::Touch& touch = engine::Touch::of(gameObject().world());
  touch.onFingerTap().remove(tapId_);
  touch.onFingerDown().remove(downId_);
  touch.onFingerUp().remove(upId_);
  touch.onFingerUpdate().remove(setId_);
}

bool DragTransformMobile::mayDrag() const {
  const CtrlGame* game = ctrlGame.get();
  return isDragActive && game && game->isPlaying() && !game->isRecycling();
}

void DragTransformMobile::OnFingerTap(const engine::Finger& finger) {
  // With the threshold at 0.1, an age of 0.05 is a tap and 0.2 can start a drag. Taps are not
  // subject to mayDrag, so they are still sent while isDragActive is off.
  if (finger.isOverGui || !(finger.age < dragThreshold) || dragging) return;
  EventManager::SendEvent(Events::ON_TAP, {&gameObject(), finger.worldPosition});
}

void DragTransformMobile::OnFingerDown(const engine::Finger&) {}

void DragTransformMobile::OnFingerSet(const engine::Finger& finger) {
  if (finger.isOverGui || !(finger.age > dragThreshold) || dragging || !mayDrag()) return;
  TranslateAbsolute(finger);
  EventManager::SendEvent(Events::ON_DRAG_START, {&gameObject(), finger.worldPosition});
  dragging = true;
}

void DragTransformMobile::Update() {
  // If the game stops during a drag, the holder stops following, but dragging stays set until
  // OnFingerUp.
  if (!dragging || !mayDrag()) return;
  const auto fingers = engine::Touch::of(gameObject().world()).GetFingers({true, true, 1});
  if (!fingers.empty()) TranslateAbsolute(*fingers.front());
}

void DragTransformMobile::TranslateAbsolute(const engine::Finger& finger) {
  const engine::Camera* camera = engine::Camera::main(gameObject().world());
  const CtrlGame* game = ctrlGame.get();
  if (!camera || !game) return;
  const engine::Vector3 target = camera->ScreenToWorldPoint({finger.screenPosition.x, finger.screenPosition.y, 0}) +
                                 distanceFromFinger + game->getPositionDependingOnRotation();
  engine::Tweens::DOMove(transform(), target, kFollowSeconds);
  followTarget_ = target;
}

void DragTransformMobile::OnFingerUp(const engine::Finger& finger) {
  if (!dragging) return;
  engine::Tweens::Kill(transform());
  if (followTarget_) transform().setPosition(*followTarget_);
  followTarget_.reset();
  EventManager::SendEvent(Events::ON_DRAG_STOP, {&gameObject(), finger.worldPosition});
  dragging = false;
}

}  // namespace Quillmoor::Ripened
