#pragma once

#include <string>
#include <vector>

#include "platform/CurrencyStorage.h"

namespace ripen::app {

// The coin balance and its changes as a script sees them ("dump coins", "dump wallet"): every
// committed change of the bound wallet since the trace was made, each given out once.
class WalletTrace {
 public:
  WalletTrace();
  ~WalletTrace();
  WalletTrace(const WalletTrace&) = delete;
  WalletTrace& operator=(const WalletTrace&) = delete;

  // "coins N": the balance.
  static std::string balanceLine();
  // The balance line, then "changes +80 -50 ..." of the changes since the last call ("changes none").
  std::string describe();

 private:
  platform::CurrencyStorage& storage_;
  platform::CurrencyStorage::ListenerId listener_;
  std::vector<int> changes_;  // main thread, like the wallet's changes
};

}  // namespace ripen::app
