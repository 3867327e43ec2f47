#include "app/sdl/SdlClipboard.h"

#include <string>

#include <SDL.h>

#include "engine/log/Debug.h"

namespace ripen::app {

bool SdlClipboard::setText(std::string_view text) {
  if (SDL_SetClipboardText(std::string(text).c_str()) == 0) {
    engine::Debug::Log("Clipboard: copied " + std::string(text));
    return true;
  }
  engine::Debug::LogWarning(std::string("Clipboard: the text could not be copied: ") + SDL_GetError());
  return false;
}

}  // namespace ripen::app
