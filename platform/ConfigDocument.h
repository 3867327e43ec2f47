#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The remote configuration's answer: one JSON object from key to a number, a string or a
// boolean. Members of another type (null, arrays, objects) are left out and named in
// `skipped`; a number too large for a double is left out and named in `outOfRange`, and the
// rest of the answer is read as usual. Nested values are walked past without being kept, so a
// deep nesting costs no stack.
struct ConfigDocument {
  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::string> skipped;
  std::vector<std::string> outOfRange;

  // nullopt, with `error` saying why, for a text that is not such an object.
  static std::optional<ConfigDocument> parse(std::string_view text, std::string& error);
};

}  // namespace platform
