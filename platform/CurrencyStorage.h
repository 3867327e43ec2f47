#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/StoreFailure.h"
#include "platform/StoreAssets.h"
#include "platform/VirtualCurrency.h"

namespace platform {

// The coin storage: a balance per currency item id, persisted between runs, with a
// notification after every change. Operations may be called from any thread; the balance
// listeners run on the thread of the give or take that caused the change, after it was
// committed.
//
// A storage that cannot keep its balances (its file is damaged, read-only or unusable) reads
// what it can, refuses every give and take and says why in problem().
//
// The game reaches the bound storage through current(); the app binds the one of the data
// folder. With none bound, current() is a throw-away in-memory storage (logged once).
class CurrencyStorage {
 public:
  using BalanceListener = std::function<void(const VirtualCurrency& currency, int balance, int amountAdded)>;
  using ListenerId = std::uint64_t;

  virtual ~CurrencyStorage() = default;

  // Declares the catalogue's currencies (a new one starts at 0, a known one keeps its
  // balance). True when the storage is ready; false, logged, when the declaration could not
  // be committed.
  virtual bool initialize(const StoreAssets& assets) = 0;
  virtual bool isInitialized() const = 0;
  // The stored balance; 0 for an item that has none.
  virtual int getBalance(std::string_view itemId) = 0;
  // Adds `amount` (>= 0) to a declared currency. True once committed; refused (false, logged)
  // for an undeclared item, a negative amount, a balance that would pass the int range or a
  // storage that cannot keep it (problem()); a failed commit is logged and changes nothing. The listeners hear of every committed give.
  virtual bool give(std::string_view itemId, int amount) = 0;
  // Takes `amount` (>= 0), as give does; also refused when the balance is smaller than the
  // amount, so a balance never goes below zero. The listeners hear amountAdded = -amount.
  virtual bool take(std::string_view itemId, int amount) = 0;
  // Why changes are not kept: what refuses every give and take for the rest of the run, or
  // else the cause of the latest change that failed to commit (a committed one clears it).
  // Nullopt while changes are kept.
  virtual std::optional<engine::StoreFailure> problem() const = 0;
  // The problem's sentence; empty while changes are kept.
  std::string whyNotKept() const;

  ListenerId addBalanceListener(BalanceListener listener);
  void removeBalanceListener(ListenerId id);

  // Binds a storage the caller keeps alive (longer than the world whose components listen to
  // it); null unbinds.
  static void Use(CurrencyStorage* storage);
  static CurrencyStorage& current();

  // Binds a storage for its lifetime and then restores the previous binding (tests, runs).
  class Scope {
   public:
    explicit Scope(CurrencyStorage& storage);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    CurrencyStorage* previous_;
  };

 protected:
  // Calls every listener with the balance after a committed change; outside any lock.
  void notifyBalanceChanged(const VirtualCurrency& currency, int balance, int amountAdded);

 private:
  std::mutex listenersMutex_;
  std::vector<std::pair<ListenerId, std::shared_ptr<BalanceListener>>> listeners_;
  ListenerId lastListener_ = 0;
};

}  // namespace platform
