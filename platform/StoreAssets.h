#pragma once

#include <vector>

#include "platform/VirtualCategory.h"
#include "platform/VirtualCurrency.h"

namespace platform {

// The description of the store's contents that the game hands to the coin storage when it
// initialises it.
class StoreAssets {
 public:
  virtual ~StoreAssets() = default;
  virtual int GetVersion() const = 0;
  virtual std::vector<VirtualCurrency> GetCurrencies() const = 0;
  virtual std::vector<VirtualCategory> GetCategories() const = 0;
};

}  // namespace platform
