/*
 * Turns queued pointer events into tracked fingers once per frame. The pointer calls only append
 * to queue_; step ages the fingers, applies the events in order, refreshes positions and interface
 * hits, then reports updates. Callbacks run inside step, so it must not be re-entered from them:
 * fingers_ is being walked or changed at that time.
 */
#include "engine/input/Touch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/UiHitTest.h"
#include "engine/core/World.h"

namespace engine {

namespace {

std::string pointerName(int pointer) { return "Touch: pointer " + std::to_string(pointer); }

}  // namespace

Touch& Touch::of(World& world) { return world.runState<Touch>(); }

Touch* Touch::current() {
  World* world = World::current();
  return world ? &of(*world) : nullptr;
}

void Touch::pointerDown(int pointer, Vector2 screen) { queue(EventKind::Down, pointer, screen); }
void Touch::pointerMove(int pointer, Vector2 screen) { queue(EventKind::Move, pointer, screen); }
void Touch::pointerUp(int pointer, Vector2 screen) { queue(EventKind::Up, pointer, screen); }

void Touch::queue(EventKind kind, int pointer, Vector2 screen) {
  // One NaN or infinity would otherwise spread into the distance and world position of the finger.
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
    Debug::LogWarning(pointerName(pointer) + ": event at a position that is not a number ignored");
    return;
  }
  queue_.push_back({kind, pointer, screen});
}

double Touch::secondsUntilDue() const { return fingers_.empty() && queue_.empty() ? Time::kNever : 0; }

// Scales with screen height so that a tap covers the same share of the screen: a height of 1920
// allows 30 * 1920 / 960 = 60 pixels.
float Touch::tapMaxDistance() {
  return kTapDistanceAtReferenceHeight * static_cast<float>(Screen::height()) / kReferenceHeight;
}

std::vector<const Finger*> Touch::GetFingers(const FingerFilter& filter) const {
  std::vector<const Finger*> found;
  for (const Tracked& tracked : fingers_) {
    const Finger& f = tracked.finger;
    if (filter.ignoreStartedOverGui && f.startedOverGui) continue;
    if (filter.ignoreOverGui && f.isOverGui) continue;
    found.push_back(&f);
  }
  // The count is compared after filtering: with requiredCount 2, three matching fingers give an
  // empty result, not the first two.
  if (filter.requiredCount > 0 && static_cast<int>(found.size()) != filter.requiredCount) found.clear();
  return found;
}

void Touch::step(World& world, float dt) {
  // Written as a negation so that NaN, too, becomes 0, along with negative steps.
  if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
  for (Tracked& tracked : fingers_) {
    tracked.finger.age += dt;
    tracked.finger.down = false;
    // Saved before the events are applied, so screenDelta covers all the movement of this frame,
    // even over several moves.
    tracked.finger.lastScreenPosition = tracked.finger.screenPosition;
  }
  // Events fed by the callbacks below wait for the next frame.
  const auto events = std::move(queue_);
  queue_.clear();
  for (const PointerEvent& event : events) apply(world, event);
  // Fingers that did not move are located again too, since the camera or the interface may have
  // changed beneath them.
  for (Tracked& tracked : fingers_) locate(world, tracked.finger);
  for (const Tracked& tracked : fingers_) onFingerUpdate_.invoke("Touch: onFingerUpdate", tracked.finger);
}

void Touch::apply(World& world, const PointerEvent& event) {
  Tracked* tracked = find(event.pointer);
  switch (event.kind) {
    case EventKind::Down:
      if (tracked) {
        Debug::LogWarning(pointerName(event.pointer) + " went down again without coming up; its first touch ends");
        // The lost touch ends at its last known position, because the new position belongs to the
        // next touch. Ending it first keeps one finger per pointer id, which find relies on.
        fingerUp(world, static_cast<std::size_t>(tracked - fingers_.data()), tracked->finger.screenPosition);
      }
      fingerDown(world, event.pointer, event.screen);
      return;
    case EventKind::Move:
      // Moves of a pointer that is not down (a hovering mouse) mean nothing here.
      if (tracked) move(*tracked, event.screen);
      return;
    case EventKind::Up:
      if (!tracked) {
        Debug::LogWarning(pointerName(event.pointer) + " came up without going down; ignored");
        return;
      }
      fingerUp(world, static_cast<std::size_t>(tracked - fingers_.data()), event.screen);
      return;
  }
}

void Touch::fingerDown(World& world, int pointer, Vector2 screen) {
  Tracked tracked;
  Finger& f = tracked.finger;
  f.index = pointer;
  f.screenPosition = f.startScreenPosition = f.lastScreenPosition = screen;
  f.down = true;
  locate(world, f);
  // Copied once here and left alone afterwards, while isOverGui follows the finger.
  f.startedOverGui = f.isOverGui;
  tracked.pressed = UiHitTest::SelectableAt(world, screen);
  // Added before the callback, so GetFingers already includes the finger there.
  fingers_.push_back(std::move(tracked));
  onFingerDown_.invoke("Touch: onFingerDown", fingers_.back().finger);
}

void Touch::move(Tracked& tracked, Vector2 screen) {
  tracked.finger.screenPosition = screen;
  // Keeps the largest distance from the start, not the current one: a finger that strays 80 pixels
  // and returns still counts as having moved 80.
  tracked.farthest = std::max(tracked.farthest, (screen - tracked.finger.startScreenPosition).magnitude());
}

void Touch::fingerUp(World& world, std::size_t index, Vector2 screen) {
  Tracked ended = std::move(fingers_[index]);
  // Removed before the callbacks, so GetFingers no longer lists it; they receive the local copy,
  // which is valid only during the call.
  fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(index));
  // The lifting position counts towards the tap distance even if no move event preceded it.
  move(ended, screen);
  Finger& f = ended.finger;
  locate(world, f);
  f.up = true;
  // Age grows by whole frame steps: at 0.1 seconds each, lifting after two steps gives 0.2 and may
  // tap, after three 0.3 and may not. Down and up in one step gives age 0.
  f.tap = f.age <= kTapSeconds && ended.farthest <= tapMaxDistance();
  if (f.tap) onFingerTap_.invoke("Touch: onFingerTap", f);
  onFingerUp_.invoke("Touch: onFingerUp", f);
  Selectable* pressed = ended.pressed.get();
  // The control is looked up again after the callbacks, which may have changed the interface. This
  // does not depend on f.tap, so a long hold still presses.
  if (pressed && pressed == UiHitTest::SelectableAt(world, screen)) pressed->Press();
}

void Touch::locate(World& world, Finger& finger) {
  finger.isOverGui = UiHitTest::IsOverGui(world, finger.screenPosition);
  const Camera* camera = Camera::main(world);
  finger.hasWorldPosition = camera != nullptr;
  finger.worldPosition = camera ? camera->ScreenToWorldPoint({finger.screenPosition.x, finger.screenPosition.y, 0})
                                : Vector3{};
}

// The pointer refers into fingers_ and goes stale once a finger is added or removed.
Touch::Tracked* Touch::find(int pointer) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [pointer](const Tracked& t) { return t.finger.index == pointer; });
  return it == fingers_.end() ? nullptr : &*it;
}

}  // namespace engine
