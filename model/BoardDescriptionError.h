#pragma once

#include <stdexcept>

namespace Quillmoor::Ripened {

// A board description that InitModel cannot read.
class BoardDescriptionError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace Quillmoor::Ripened
