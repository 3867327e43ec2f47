#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The remote configuration's answer: one JSON object from key to a number, a string or a
// boolean. Members of another type are left out, and named in `skipped` (nested arrays and
// objects are dropped while parsing, so a deep nesting costs no stack; some of them go unnamed).
struct ConfigDocument {
  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::string> skipped;

  // nullopt, with `error` saying why, for a text that is not such an object.
  static std::optional<ConfigDocument> parse(std::string_view text, std::string& error);
};

}  // namespace platform
