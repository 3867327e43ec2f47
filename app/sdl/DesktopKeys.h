#pragma once

#include <SDL_keycode.h>

#include <string>

namespace ripen::app {

// What a key pressed in the window means: a key name for the game (engine::Keyboard's names:
// "Left", "Space", "Enter", "Escape", "Tab", "Shift+Tab", "Ctrl+Q", "?", "F1", ...; other keys
// by SDL's names), the device back key (Android's), or the window's own full-screen key (F11).
struct DesktopKey {
  enum class Kind { Ignored, Named, DeviceBack, FullScreen };
  Kind kind = Kind::Ignored;
  std::string name;  // Named only

  static DesktopKey of(SDL_Keycode key, Uint16 modifiers);
};

}  // namespace ripen::app
