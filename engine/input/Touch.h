#pragma once

#include <vector>

#include "engine/core/ComponentRef.h"
#include "engine/input/Finger.h"
#include "engine/core/ListenerList.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Vector.h"

namespace engine {

class World;

// What "fingers on screen" leaves out. With requiredCount > 0 the answer is empty unless
// exactly that many fingers pass the filters.
struct FingerFilter {
  bool ignoreStartedOverGui = false;
  bool ignoreOverGui = false;
  int requiredCount = 0;
};

// The touch service of one run (World::runState). Front ends, scripts and tests feed raw
// pointer events, main thread only; each frame the touch step (stepTouch) turns them into
// fingers and callbacks, in this order:
//   1. every finger already down ages by the frame's step;
//   2. the queued events in arrival order: a down makes a finger of age 0 (onFingerDown), a
//      move moves it, an up ends it (onFingerTap when within the tap rules, then onFingerUp,
//      then the press of the interface control it went down and came up on, held or not);
//   3. onFingerUpdate for every finger still down, including those that went down now.
// A tap: the finger was down at most kTapSeconds and never moved farther than
// tapMaxDistance() from where it went down.
class Touch {
 public:
  static constexpr float kTapSeconds = 0.25f;
  static constexpr float kTapDistanceAtReferenceHeight = 30;  // pixels
  static constexpr float kReferenceHeight = 960;              // pixels

  using Callbacks = ListenerList<const Finger&>;

  static Touch& of(World& world);
  static Touch* current();  // of World::current(); null without a current world

  void pointerDown(int pointer, Vector2 screen);
  void pointerMove(int pointer, Vector2 screen);
  void pointerUp(int pointer, Vector2 screen);

  Callbacks& onFingerDown() { return onFingerDown_; }
  Callbacks& onFingerUp() { return onFingerUp_; }
  Callbacks& onFingerTap() { return onFingerTap_; }
  Callbacks& onFingerUpdate() { return onFingerUpdate_; }

  // The fingers down after the last step, in the order they went down. The pointers stay
  // valid until the next step.
  std::vector<const Finger*> GetFingers(const FingerFilter& filter = {}) const;
  // The tap movement limit for the current screen: 30 pixels at a height of 960.
  static float tapMaxDistance();

  void step(World& world, float dt);
  // 0 while a finger is down or pointer events wait for the step (fingers age and get their
  // update callbacks every frame), else Time::kNever.
  double secondsUntilDue() const;

 private:
  enum class EventKind { Down, Move, Up };
  struct PointerEvent {
    EventKind kind;
    int pointer;
    Vector2 screen;
  };
  struct Tracked {
    Finger finger;
    float farthest = 0;
    ComponentRef<Selectable> pressed;
  };

  void queue(EventKind kind, int pointer, Vector2 screen);
  void apply(World& world, const PointerEvent& event);
  void fingerDown(World& world, int pointer, Vector2 screen);
  void fingerUp(World& world, std::size_t index, Vector2 screen);
  static void move(Tracked& tracked, Vector2 screen);
  static void locate(World& world, Finger& finger);
  Tracked* find(int pointer);

  std::vector<PointerEvent> queue_;
  std::vector<Tracked> fingers_;
  Callbacks onFingerDown_;
  Callbacks onFingerUp_;
  Callbacks onFingerTap_;
  Callbacks onFingerUpdate_;
};

}  // namespace engine
