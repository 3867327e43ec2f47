#pragma once

#include <stdexcept>
#include <string>

namespace Quillmoor::Ripened {

// A caller passed an absent or empty argument that an operation needs; paramName() names it.
class ArgumentError : public std::invalid_argument {
 public:
  explicit ArgumentError(const std::string& paramName)
      : std::invalid_argument("Value cannot be absent or empty. (Parameter '" + paramName + "')"),
        paramName_(paramName) {}

  const std::string& paramName() const { return paramName_; }

 private:
  std::string paramName_;
};

}  // namespace Quillmoor::Ripened
