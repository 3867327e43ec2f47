#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "foundation/NrbfClass.h"

namespace Quillmoor::Ripened {

// The record classes a stream may contain. The reader refuses any class not found here (by
// name and library) or whose members differ from the registered ones.
class NrbfRegistry {
 public:
  static NrbfRegistry& global();

  // Adds a class and returns the registered description. Adding an equal class again returns
  // the first one; a different class under a taken name throws NrbfError.
  NrbfClassPtr add(NrbfClass recordClass);
  // Null for an unknown name.
  NrbfClassPtr find(std::string_view className) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, NrbfClassPtr, std::less<>> classes_;
};

}  // namespace Quillmoor::Ripened
