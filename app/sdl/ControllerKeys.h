#pragma once

#include <SDL_gamecontroller.h>

#include <map>

#include "app/session/FrontEnd.h"

union SDL_Event;

namespace ripen::app {

// Game controllers play as the keyboard does: each one is opened when it is connected and
// closed when it goes, and its buttons and left stick become the keyboard's key names, so the
// game sees no difference. The directional pad and the stick move (the piece, or the focus on
// the screens), A drops or presses (Enter), X turns (Space), B goes back (Escape), the left
// shoulder button is the recycle bin (B) and the right one the magic wand (W); Start shows the
// list of keys (F1).
class ControllerKeys {
 public:
  // The stick counts as pushed past this much of its travel, and as back once under the lower.
  static constexpr int kPushed = 16384;
  static constexpr int kReleased = 8192;

  ControllerKeys() = default;
  ~ControllerKeys();
  ControllerKeys(const ControllerKeys&) = delete;
  ControllerKeys& operator=(const ControllerKeys&) = delete;

  // The key name of a button; null for a button the game does not use.
  static const char* keyName(SDL_GameControllerButton button);
  // The key name a stick's push along an axis gives (x: Left or Right, y: Up or Down); null
  // for the right stick, the triggers and values within kPushed.
  static const char* stickKeyName(SDL_GameControllerAxis axis, int value);

  // Handles the controller events (true), sending their keys to `sink`; false for other events.
  bool handle(const SDL_Event& event, FrontEnd::Events& sink);
  int open() const { return static_cast<int>(controllers_.size()); }

 private:
  struct Stick {
    bool pushedX = false;
    bool pushedY = false;
  };
  void connect(int deviceIndex);
  void disconnect(SDL_JoystickID instance);
  void moveStick(SDL_JoystickID instance, SDL_GameControllerAxis axis, int value, FrontEnd::Events& sink);

  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  std::map<SDL_JoystickID, Stick> sticks_;
};

}  // namespace ripen::app
