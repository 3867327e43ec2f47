#pragma once

#include <string>
#include <vector>

#include "platform/StoreAssets.h"
#include "platform/VirtualCurrency.h"

namespace Quillmoor::Ripened {

// The store's catalogue as the coin storage is told of it: one currency, the ripened coin,
// and nothing else.
class RipenedStore final : public platform::StoreAssets {
 public:
  static inline const std::string RIPENED_COIN_ID = "ripened_coin";
  static inline const platform::VirtualCurrency VC_RIPENED_COIN{"Ripened Coins", "Ripened coins", RIPENED_COIN_ID};

  int GetVersion() const override { return 2; }
  std::vector<platform::VirtualCurrency> GetCurrencies() const override { return {VC_RIPENED_COIN}; }
  std::vector<platform::VirtualCategory> GetCategories() const override { return {}; }
};

}  // namespace Quillmoor::Ripened
