#pragma once

#include <string>

namespace platform {

// A currency the coin storage keeps a balance of, addressed by its item id.
struct VirtualCurrency {
  std::string name;
  std::string description;
  std::string itemId;
};

}  // namespace platform
