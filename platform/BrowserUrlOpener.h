#pragma once

#include "platform/UrlOpener.h"

namespace platform {

// Opens addresses in a new tab of the browser that shows the game's page, with no way back
// to the page from there (noopener). Only in the web build (BrowserUrlOpener.web.cpp).
class BrowserUrlOpener final : public UrlOpener {
 protected:
  bool open(std::string_view url) override;
};

}  // namespace platform
