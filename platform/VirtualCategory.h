#pragma once

#include <string>
#include <vector>

namespace platform {

// A group of store items by item id, as a catalogue lists them.
struct VirtualCategory {
  std::string name;
  std::vector<std::string> itemIds;
};

}  // namespace platform
