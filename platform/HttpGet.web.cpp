#include "platform/HttpGet.h"

#include <cctype>
#include <fstream>
#include <string_view>

#include "engine/log/Debug.h"

// The browser's HttpGet: file: addresses are read from the page's own files (the pictures
// that ship with the game); http and https are not spoken yet, and say so.
namespace platform {

namespace {

constexpr std::string_view kFileScheme = "file://";

bool allows(const std::string& protocols, std::string_view protocol) {
  std::size_t start = 0;
  while (start <= protocols.size()) {
    const std::size_t end = std::min(protocols.find(',', start), protocols.size());
    if (std::string_view(protocols).substr(start, end - start) == protocol) return true;
    start = end + 1;
  }
  return false;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// The path of a file: address with its %XX escapes decoded; empty when one is malformed or
// decodes to a NUL.
std::string decodedPath(std::string_view path) {
  std::string decoded;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      decoded += path[i];
      continue;
    }
    if (i + 2 >= path.size()) return {};
    const int high = hexValue(path[i + 1]);
    const int low = hexValue(path[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return {};
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

HttpGet::Answer readFile(const std::string& path, std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {false, "cannot read " + path};
  HttpGet::Answer answer{true, {}};
  char buffer[16 * 1024];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    answer.body.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (answer.body.size() > maxBytes) return {false, "the answer is larger than " + HttpGet::describeSize(maxBytes)};
  }
  return answer;
}

}  // namespace

bool HttpGet::clientStarts() { return true; }

HttpGet::Answer HttpGet::fetch(const Request& request, const std::atomic<bool>& cancelled) {
  if (cancelled) return {false, "cancelled"};
  const std::string_view url = request.url;
  if (url.substr(0, kFileScheme.size()) == kFileScheme && allows(request.protocols, "file")) {
    const std::string path = decodedPath(url.substr(kFileScheme.size()));
    if (path.empty() || path.front() != '/') return {false, "not a file address: " + request.url};
    return readFile(path, request.maxBytes);
  }
  return {false, "HTTP is not available in the web build yet"};
}

}  // namespace platform
