#pragma once

#include <memory>
#include <string>

#include "foundation/Singleton.h"
#include "platform/CurrencyStorage.h"
#include "services/RipenedStore.h"

namespace Quillmoor::Ripened {

// The coin wallet: reads, credits and debits the ripened coin in the bound coin storage
// (platform::CurrencyStorage::current()) and announces every balance change on the bus as
// ON_COINS_CHANGE (balance, amountAdded). It sits on "Managers" beside the game controller.
//
// On its first frame it initialises the storage with its catalogue unless the storage is
// initialised already (once per storage, so a second controller after a scene reload does
// not do it again; after a failure the next controller tries again). While it is enabled it
// listens to the storage's balance changes.
class CtrlStore final : public Common::Singleton<CtrlStore> {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Ripened.CtrlStore";

  // Whether the bound storage has been initialised.
  static bool initialised();

  static int getAvailableRipenedCoins();
  // True once the storage has committed the change; false (logged by the storage) for a
  // refused or failed one, which leaves the balance as it was and announces nothing.
  static bool creditRipenedCoins(int amount);
  // Refused when the balance is smaller than the amount: the balance never goes below zero.
  static bool debitRipenedCoins(int amount);
  // Why the coins are not kept (the storage's problem, as one sentence); empty while they are.
  static std::string whyNotKept();

  // The storage's notification: sends ON_COINS_CHANGE with (balance, amountAdded).
  void onCurrencyBalanceChanged(const platform::VirtualCurrency& currency, int balance, int amountAdded);

  const RipenedStore* store() const { return store_.get(); }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  std::unique_ptr<RipenedStore> store_;
  platform::CurrencyStorage* subscribedTo_ = nullptr;
  platform::CurrencyStorage::ListenerId subscription_ = 0;
};

}  // namespace Quillmoor::Ripened
