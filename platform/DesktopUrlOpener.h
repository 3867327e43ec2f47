#pragma once

#include <string>

#include "platform/UrlOpener.h"

namespace platform {

// Opens addresses with the desktop's handler, `xdg-open` (from the package xdg-utils),
// started without a shell: the address is its one argument, its standard streams are
// /dev/null, and a thread of its own waits for it to end, so the frame never waits.
class DesktopUrlOpener final : public UrlOpener {
 public:
  // `program` is looked up in PATH.
  explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

 protected:
  bool open(std::string_view url) override;

 private:
  std::string program_;
};

}  // namespace platform
