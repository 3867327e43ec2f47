/*
 * Fills numbered placeholders in one pass from left to right, appending to a separate output
 * string. At each position a doubled brace is tried first, then a placeholder with an argument,
 * and otherwise the character is copied.
 */
#include "ui/CompositeFormat.h"

#include <charconv>
#include <vector>

namespace Quillmoor::Ripened {

namespace {

// The argument index of a placeholder "{N}" at the start of `text`, with its length.
bool placeholderAt(std::string_view text, std::size_t& index, std::size_t& length) {
  const std::size_t close = text.find('}');
  // The closing brace must be at index 2 or later, which rules out "{}".
  if (close == std::string_view::npos || close < 2) return false;
  const std::string_view digits = text.substr(1, close - 1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // Parsing has to use up all the digits, so "{0 }" fails; "{-1}" fails because an unsigned index
  // takes no sign.
  if (error != std::errc{} || end != digits.data() + digits.size()) return false;
  length = close + 1;
  return true;
}

}  // namespace

std::string CompositeFormat::Apply(std::string_view format, std::initializer_list<std::string_view> arguments) {
  const std::vector<std::string_view> args(arguments);
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    const std::string_view rest = format.substr(i);
    if (rest.starts_with("{{") || rest.starts_with("}}")) {
      out += format[i++];
      continue;
    }
    std::size_t index = 0;
    std::size_t length = 0;
    if (format[i] == '{' && placeholderAt(rest, index, length) && index < args.size()) {
      out += args[index];
      // The loop adds the last step: in "gain {0} coins" the placeholder starts at 5 with length
      // 3, so i becomes 7 and then 8.
      i += length - 1;
      continue;
    }
    out += format[i];
  }
  return out;
}

}  // namespace Quillmoor::Ripened
