#pragma once

#include "platform/Clipboard.h"

namespace ripen::app {

// The window's clipboard, through SDL (SDL_SetClipboardText); needs SDL's video started.
class SdlClipboard final : public platform::Clipboard {
 public:
  bool setText(std::string_view text) override;
};

}  // namespace ripen::app
