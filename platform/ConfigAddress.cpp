/*
 * Sorts a configured text into a web address, a local file or Invalid by its prefix alone, without
 * contacting or opening anything.
 */
#include "platform/ConfigAddress.h"

namespace platform {

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

ConfigAddress ConfigAddress::parse(const std::string& text) {
  ConfigAddress address;
  if (startsWith(text, "http://") || startsWith(text, "https://")) {
    address.kind = Kind::Http;
    address.url = text;
    return address;
  }
  const std::string path = startsWith(text, "file://") ? text.substr(7) : text;
  if (!path.empty() && path.front() == '/') {
    address.kind = Kind::File;
    address.file = path;
  }
  return address;
}

}  // namespace platform
