#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Quillmoor::Ripened {

// A replay file refused: the line (from 1) and the reason; what() says both.
class ReplayFileError : public std::runtime_error {
 public:
  ReplayFileError(std::size_t lineNumber, const std::string& why)
      : std::runtime_error("line " + std::to_string(lineNumber) + ": " + why), line(lineNumber), reason(why) {}

  std::size_t line;
  std::string reason;
};

}  // namespace Quillmoor::Ripened
