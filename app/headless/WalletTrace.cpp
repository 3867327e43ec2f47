/*
 * Collects the wallet's balance changes through a listener and prints them with the current
 * balance.
 */
#include "app/headless/WalletTrace.h"

#include <utility>

#include "services/CtrlStore.h"

namespace ripen::app {

WalletTrace::WalletTrace()
    : storage_(platform::CurrencyStorage::current()),
      listener_(storage_.addBalanceListener(
          [this](const platform::VirtualCurrency&, int, int amountAdded) { changes_.push_back(amountAdded); })) {}

// The listener holds this object's address, so it must be gone before changes_ is; the storage has
// to outlive the trace.
WalletTrace::~WalletTrace() { storage_.removeBalanceListener(listener_); }

std::string WalletTrace::balanceLine() {
  return "coins " + std::to_string(Quillmoor::Ripened::CtrlStore::getAvailableRipenedCoins()) + '\n';
}

std::string WalletTrace::describe() {
  std::string text = balanceLine() + "changes";
  if (changes_.empty()) text += " none";
  // exchange empties the list as it is read, so the next call starts afresh. Negative numbers
  // bring their own sign; only the plus is added.
  for (const int change : std::exchange(changes_, {})) text += (change >= 0 ? " +" : " ") + std::to_string(change);
  return text + '\n';
}

}  // namespace ripen::app
