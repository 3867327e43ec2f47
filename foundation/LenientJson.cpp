#include "foundation/LenientJson.h"

#include <array>

namespace Quillmoor::Ripened {

namespace {

void appendEscape(std::string& out, unsigned char c) {
  switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  out += "\\u00";
  out += kHex[c >> 4];
  out += kHex[c & 0xf];
}

// Where the comment starting at `at` ends (one past it), or npos when `at` starts none.
std::size_t commentEnd(std::string_view text, std::size_t at) {
  if (text.compare(at, 2, "//") == 0) {
    const std::size_t end = text.find('\n', at);
    return end == std::string_view::npos ? text.size() : end;
  }
  if (text.compare(at, 2, "/*") == 0) {
    const std::size_t end = text.find("*/", at + 2);
    return end == std::string_view::npos ? text.size() : end + 2;
  }
  return std::string_view::npos;
}

}  // namespace

std::string LenientJson::EscapeRawControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (!inString) {
      if (const std::size_t end = commentEnd(text, i); end != std::string_view::npos) {
        out.append(text.substr(i, end - i));
        i = end - 1;
        continue;
      }
      if (ch == '"') inString = true;
      out += ch;
    } else if (escaped) {
      escaped = false;
      out += ch;
    } else if (static_cast<unsigned char>(ch) < 0x20) {
      appendEscape(out, static_cast<unsigned char>(ch));
    } else {
      if (ch == '\\') escaped = true;
      if (ch == '"') inString = false;
      out += ch;
    }
  }
  return out;
}

nlohmann::json LenientJson::Parse(std::string_view text) {
  return nlohmann::json::parse(EscapeRawControls(text), nullptr, true, true);
}

}  // namespace Quillmoor::Ripened
