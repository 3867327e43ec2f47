/*
 * Runs each frame's steps in a fixed order and works out how long the front end may wait for the
 * next one. Construction makes the engine and its dispatcher current and destruction restores the
 * previous pair, so nested engines must be destroyed in reverse order of creation.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/animation/AnimationRegistry.h"
#include "engine/core/FrameSystems.h"
#include "engine/input/Touch.h"
#include "engine/media/AudioSystem.h"
#include "engine/time/Routines.h"
#include "engine/time/Time.h"
#include "engine/time/TimedCalls.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine()
    : world_(std::make_unique<World>()),
      worldScope_(*world_),
      dispatcher_(std::make_shared<MainThreadDispatcher>(*world_)),
      scenes_(*world_),
      previous_(g_current) {
  g_current = this;
  MainThreadDispatcher::setCurrent(dispatcher_);
}

Engine::~Engine() {
  dispatcher_->close();
  // The objects go while this engine is still current, so their OnDestroy can reach it.
  world_.reset();
  MainThreadDispatcher::setCurrent(previous_ ? previous_->dispatcher_ : nullptr);
  g_current = previous_;
}

Engine* Engine::current() { return g_current; }

std::int64_t Engine::frameCount() const { return Time::of(*world_).frameCount(); }

void Engine::step(float dt) {
  if (hasQuit_) return;
  World& world = *world_;
  inFrame_ = true;
  scenes_.setInFrame(true);
  Time::of(world).advance(dt);
  // Moves the press into this frame and clears the request, so a press arriving during the frame
  // is kept for the next one.
  backKeyDown_ = std::exchange(backKeyPressed_, false);
  const float frameDt = Time::of(world).deltaTime();

  dispatcher_->runPending();
  TimedCalls::step(world);
  stepTouch(world, frameDt);
  world.RunPendingStarts();
  world.RunUpdates();
  Routines::step(world);
  Tweens::step(world, frameDt);
  stepAnimation(world, frameDt);
  world.DestroyPending();
  scenes_.applyPendingLoads();
  scenes_.setInFrame(false);

  backKeyDown_ = false;
  inFrame_ = false;
  if (quitRequested_) finishQuit();
}

double Engine::secondsUntilDue() const {
  World& world = *world_;
  if (hasQuit_) return Time::kNever;
  if (quitRequested_ || scenes_.loading() || !dispatcher_->empty()) return 0;
  const double now = Time::of(world).time();
  // The earliest need wins: with a timed call 2 seconds away, a routine wait 0.5 seconds away and
  // nothing else due, the result is 0.5.
  return std::min({Tweens::of(world).secondsUntilDue(), Touch::of(world).secondsUntilDue(),
                   AnimationRegistry::of(world).secondsUntilDue(), TimedCalls::of(world).secondsUntilDue(now),
                   Routines::of(world).secondsUntilDue(now), AudioSystem::of(world).secondsUntilDue()});
}

void Engine::pressBackKey() { backKeyPressed_ = true; }

void Engine::applicationPause(bool paused) {
  if (paused == paused_ || hasQuit_) return;
  paused_ = paused;
  world_->BroadcastApplicationPause(paused);
}

void Engine::quit() {
  quitRequested_ = true;
  // During a frame only the request is recorded, and step() finishes the quit after its last
  // stage.
  if (!inFrame_) finishQuit();
}

void Engine::finishQuit() {
  if (hasQuit_) return;
  // Set before the broadcast, so an OnApplicationQuit hook that calls quit() again returns early
  // instead of starting a second broadcast.
  hasQuit_ = true;
  world_->BroadcastApplicationQuit();
}

}  // namespace engine
