#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/render/DirtyRegion.h"
#include "app/render/FrameDigest.h"
#include "app/render/FrameRenderer.h"
#include "app/session/FrontEnd.h"

namespace engine {
class Engine;
class World;
}  // namespace engine

namespace ripen::app {

// One run of the game behind a front end: the engine with its world, the loaded scene and the
// frame renderer. The platform's events (from the window or a script) arrive through the
// FrontEnd::Events side and go where a device's would: pointers to the touch service, the
// back key and pause/resume/quit to the engine.
class GameSession final : public FrontEnd::Events {
 public:
  explicit GameSession(FrontEnd& frontEnd);
  ~GameSession() override;
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Loads a registered scene and waits for it; false with a reason when there is none of that name.
  bool loadScene(const std::string& name, std::string& error);
  // One frame of dt seconds.
  void step(float dt);
  // Draws the current frame whole at the front end's size (what screenshots save).
  const PixelBuffer& render();
  // Draws what changed in the current frame and shows it on the front end unless it is the
  // very picture shown last (nothing was drawn again, or its digest is the one shown, so no
  // copy of it is kept); true when it was shown. A scene built at the end of this frame is
  // neither drawn nor shown before its own first frame (every popup of its interface would
  // show): true as well, as that frame is to follow at once.
  bool present();
  // The picture stands still for a while: lets go of what only other pictures need.
  void rest();

  engine::World& world();
  engine::Engine& engine() { return *engine_; }
  // A quit was asked for (by the platform, a script or the game); the front end stops.
  bool quitting() const;

  void pointerDown(int pointer, ScreenPoint at) override;
  void pointerMove(int pointer, ScreenPoint at) override;
  void pointerUp(int pointer, ScreenPoint at) override;
  void backKey() override;
  void keyDown(const std::string& key) override;
  void applicationPause(bool paused) override;
  void quitRequested() override;

 private:
  void keepUnshownChanges();

  FrontEnd& frontEnd_;
  std::unique_ptr<engine::Engine> engine_;
  FrameRenderer renderer_;
  FrameDigest digest_;
  std::optional<std::uint64_t> shown_;  // the digest of the frame shown last
  DirtyRegion unshown_;  // where the frame may differ from the one shown last
};

}  // namespace ripen::app
