#pragma once

#include <stdexcept>

namespace Quillmoor::Ripened {

// A graph that cannot be written (null root, a cycle, a grid of the wrong size), or a record
// object used against its class (unknown member, value of the wrong type).
class NrbfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Quillmoor::Ripened
