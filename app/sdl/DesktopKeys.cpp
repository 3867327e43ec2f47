#include "app/sdl/DesktopKeys.h"

#include <SDL_keyboard.h>

namespace ripen::app {

namespace {

// The keys of desktop play and of the screens, by the names engine::Keyboard uses; null for
// the others.
const char* gameKeyName(SDL_Keycode key, Uint16 modifiers) {
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  switch (key) {
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_SPACE: return "Space";
    case SDLK_r: return "R";
    case SDLK_b: return "B";
    case SDLK_w: return "W";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Enter";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_TAB: return shift ? "Shift+Tab" : "Tab";
    case SDLK_F1:
    case SDLK_HELP: return "F1";
    case SDLK_QUESTION: return "?";
    case SDLK_SLASH: return shift ? "?" : nullptr;  // "?" on the US layout
    default: return nullptr;
  }
}

}  // namespace

DesktopKey DesktopKey::of(SDL_Keycode key, Uint16 modifiers) {
  if (key == SDLK_AC_BACK) return {Kind::DeviceBack, {}};
  if (key == SDLK_F11) return {Kind::FullScreen, {}};
  if (key == SDLK_q && (modifiers & KMOD_CTRL)) return {Kind::Named, "Ctrl+Q"};
  if (const char* name = gameKeyName(key, modifiers)) return {Kind::Named, name};
  const char* other = SDL_GetKeyName(key);
  if (other && *other) return {Kind::Named, other};
  return {};
}

}  // namespace ripen::app
