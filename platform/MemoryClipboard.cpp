#include "platform/MemoryClipboard.h"

#include "engine/log/Debug.h"

namespace platform {

bool MemoryClipboard::setText(std::string_view text) {
  text_ = text;
  engine::Debug::Log("Clipboard: copied " + text_);
  return true;
}

}  // namespace platform
