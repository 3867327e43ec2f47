#pragma once

#include "platform/UrlOpener.h"

namespace platform {

// The opener of runs without a desktop: it logs "UrlOpener: opening <address>" and opens
// nothing.
class LoggingUrlOpener final : public UrlOpener {
 protected:
  bool open(std::string_view url) override;
};

}  // namespace platform
