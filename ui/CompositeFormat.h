#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Quillmoor::Ripened {

// Composite formatting of phrases: "{0}", "{1}", ... stand for the arguments in order, "{{"
// and "}}" for single braces. A placeholder without an argument, or any other brace, stays as
// written.
class CompositeFormat {
 public:
  static std::string Apply(std::string_view format, std::initializer_list<std::string_view> arguments);
};

}  // namespace Quillmoor::Ripened
