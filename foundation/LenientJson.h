#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Quillmoor::Ripened {

// JSON as hand-written tables and service answers come: control characters written raw inside
// strings (line feeds, carriage returns, tabs) are read as the characters they are, and
// comments are skipped. Anything else must be plain JSON.
class LenientJson {
 public:
  // Throws nlohmann::json::parse_error for a text that is not JSON even so.
  static nlohmann::json Parse(std::string_view text);
  // The text with each raw control character inside a string written as its escape.
  static std::string EscapeRawControls(std::string_view text);
};

}  // namespace Quillmoor::Ripened
