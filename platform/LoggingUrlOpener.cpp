/*
 * Logs the address it is given and reports success without opening anything.
 */
#include "platform/LoggingUrlOpener.h"

#include <string>

#include "engine/log/Debug.h"

namespace platform {

bool LoggingUrlOpener::open(std::string_view url) {
  engine::Debug::Log("UrlOpener: opening " + std::string(url));
  return true;
}

}  // namespace platform
