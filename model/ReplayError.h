#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace Quillmoor::Ripened {

// A replay the rules refuse: the reason, and the move (from 0) that was refused, when a move
// was (none for the first board or the final score).
class ReplayError : public std::runtime_error {
 public:
  ReplayError(std::optional<std::size_t> moveIndex, const std::string& reason)
      : std::runtime_error(reason), move(moveIndex) {}

  std::optional<std::size_t> move;
};

}  // namespace Quillmoor::Ripened
