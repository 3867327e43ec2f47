/*
 * Checks addresses and passes the accepted ones to the concrete opener's open, which outside
 * callers reach only through OpenURL. The binding is one atomic pointer for the whole process,
 * shared by Use, current and Scope; it owns nothing, so a bound opener must outlive its binding.
 */
#include "platform/UrlOpener.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string>

#include "engine/log/Debug.h"
#include "platform/LoggingUrlOpener.h"

namespace platform {

namespace {

// A function-local static is initialised on first use, so binding also works during the start-up
// of other static objects.
std::atomic<UrlOpener*>& bound() {
  static std::atomic<UrlOpener*> opener{nullptr};
  return opener;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char expected, char c) { return std::tolower(static_cast<unsigned char>(c)) == expected; });
}

}  // namespace

bool UrlOpener::isWebAddress(std::string_view url) {
  std::string_view rest;
  if (startsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (startsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  const bool plain = std::all_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared as unsigned, so bytes from 0x80 up, as in UTF-8 text, pass.
    return byte > ' ' && byte != 0x7F;
  });
  return plain && !rest.empty() && rest.front() != '/';
}

bool UrlOpener::OpenURL(std::string_view url) {
  if (!isWebAddress(url)) {
    engine::Debug::LogWarning("UrlOpener: refused to open '" + std::string(url) + "': not an http or https address");
    return false;
  }
  return open(url);
}

void UrlOpener::Use(UrlOpener* opener) { bound().store(opener); }

UrlOpener& UrlOpener::current() {
  static LoggingUrlOpener fallback;
  UrlOpener* opener = bound().load();
  return opener ? *opener : fallback;
}

// Nested scopes must end in reverse order, or an older pointer is put back.
UrlOpener::Scope::Scope(UrlOpener& opener) : previous_(bound().exchange(&opener)) {}

UrlOpener::Scope::~Scope() { bound().store(previous_); }

}  // namespace platform
