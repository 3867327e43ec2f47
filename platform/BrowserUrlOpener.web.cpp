#include "platform/BrowserUrlOpener.h"

#include <emscripten.h>

#include <string>

namespace platform {

namespace {

// With noopener the browser gives no window back, so there is nothing to check: a blocked
// pop-up is the browser's to report.
EM_JS(void, openInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

}  // namespace

bool BrowserUrlOpener::open(std::string_view url) {
  openInNewTab(std::string(url).c_str());
  return true;
}

}  // namespace platform
