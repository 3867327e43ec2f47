/*
 * Static calls go straight to whichever CurrencyStorage is current at that moment, while the
 * instance turns balance reports into ON_COINS_CHANGE events. Awake must run before Start, which
 * hands the catalogue built there to the storage. OnEnable and OnDisable add and remove one
 * listener as a pair.
 */
#include "services/CtrlStore.h"

#include "engine/log/Debug.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"

namespace Quillmoor::Ripened {

using platform::CurrencyStorage;

bool CtrlStore::initialised() { return CurrencyStorage::current().isInitialized(); }

int CtrlStore::getAvailableRipenedCoins() { return CurrencyStorage::current().getBalance(RipenedStore::RIPENED_COIN_ID); }

bool CtrlStore::creditRipenedCoins(int amount) {
  return CurrencyStorage::current().give(RipenedStore::RIPENED_COIN_ID, amount);
}

bool CtrlStore::debitRipenedCoins(int amount) {
  return CurrencyStorage::current().take(RipenedStore::RIPENED_COIN_ID, amount);
}

std::string CtrlStore::whyNotKept() { return CurrencyStorage::current().whyNotKept(); }

void CtrlStore::onCurrencyBalanceChanged(const platform::VirtualCurrency&, int balance, int amountAdded) {
  Common::Event::EventManager::SendEvent(Events::ON_COINS_CHANGE, {balance, amountAdded});
}

void CtrlStore::Awake() { store_ = std::make_unique<RipenedStore>(); }

void CtrlStore::OnEnable() {
  // Remembered because current() could name another storage by the time OnDisable runs, and the
  // listener id belongs to this one.
  subscribedTo_ = &CurrencyStorage::current();
  subscription_ = subscribedTo_->addBalanceListener(
      [this](const platform::VirtualCurrency& currency, int balance, int amountAdded) {
        onCurrencyBalanceChanged(currency, balance, amountAdded);
      });
}

void CtrlStore::Start() {
  if (initialised()) return;
  if (!CurrencyStorage::current().initialize(*store_)) {
    engine::Debug::LogError("CtrlStore: the coin storage is not ready; the next store controller tries again");
  }
}

void CtrlStore::OnDisable() {
  // Null before OnEnable and after an earlier OnDisable, so a repeated disable removes nothing.
  if (subscribedTo_) subscribedTo_->removeBalanceListener(subscription_);
  subscribedTo_ = nullptr;
}

}  // namespace Quillmoor::Ripened
