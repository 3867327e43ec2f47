#pragma once

#include <cstdint>
#include <memory>

#include "engine/time/MainThreadDispatcher.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

// The frame loop of one run of the game. It owns the World (current while the engine lives),
// the scenes and the main-thread dispatcher. The front end calls step(dt) once per frame and
// forwards the platform's events (back key, pause, quit); time is whatever dt it passes, so a
// headless run with a fixed step is deterministic.
//
// One frame, in this order: the clock advances (engine/time/Time.h); the dispatcher queue; timed
// calls; touch input; pending Starts; Updates; routines; tweens; animation; end-of-frame
// destruction; scene loads that are due; quit callbacks when a quit was requested.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that was created last and still lives; null in tests that only make a World.
  static Engine* current();

  World& world() { return *world_; }
  SceneManager& scenes() { return scenes_; }
  MainThreadDispatcher& dispatcher() { return *dispatcher_; }
  const std::shared_ptr<MainThreadDispatcher>& sharedDispatcher() const { return dispatcher_; }

  // One frame of dt seconds. Does nothing once the run has quit.
  void step(float dt);
  // How long, in clock seconds, the front end may wait for input before the next frame is
  // needed: 0 when something changes every frame (a tween, an animator that is not settled, a
  // clip or video playing, a finger down, a routine waiting for a frame or a condition, queued
  // dispatcher work, a scene load, a quit), else the time to the next timed call, routine wait
  // or end of a sound, else Time::kNever. Updates are not counted: they run in the frames that
  // come for those reasons or for input.
  double secondsUntilDue() const;
  std::int64_t frameCount() const;

  // The device back key: backKeyDown() is true for the whole of the next frame to begin
  // after a press (several presses before it count once), and false again after it.
  void pressBackKey();
  bool backKeyDown() const { return backKeyDown_; }

  // The app went to the background (true) or came back (false): OnApplicationPause on every
  // active component, once per change. The engine keeps stepping if the front end does.
  void applicationPause(bool paused);
  bool paused() const { return paused_; }

  // Ends the run: OnApplicationQuit on every active component, once, at the end of the frame
  // in progress, or at once between frames. hasQuit() then tells the front end to stop.
  void quit();
  bool quitRequested() const { return quitRequested_; }
  bool hasQuit() const { return hasQuit_; }

 private:
  void finishQuit();

  std::unique_ptr<World> world_;
  World::Scope worldScope_;
  std::shared_ptr<MainThreadDispatcher> dispatcher_;
  SceneManager scenes_;
  Engine* previous_;
  bool inFrame_ = false;
  bool backKeyPressed_ = false;
  bool backKeyDown_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool hasQuit_ = false;
};

}  // namespace engine
