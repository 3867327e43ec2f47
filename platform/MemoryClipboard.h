#pragma once

#include <string>

#include "platform/Clipboard.h"

namespace platform {

// A clipboard without a desktop: it keeps the last text copied and logs
// "Clipboard: copied <text>".
class MemoryClipboard final : public Clipboard {
 public:
  bool setText(std::string_view text) override;
  // The last text copied; empty before the first.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace platform
