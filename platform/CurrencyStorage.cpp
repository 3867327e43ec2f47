/*
 * Holds what coin storages share: the list of balance listeners and the process-wide binding
 * behind current(). A concrete storage commits a change and then calls notifyBalanceChanged, which
 * runs the listeners on the calling thread. The binding is a plain atomic pointer that owns
 * nothing.
 */
#include "platform/CurrencyStorage.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

#include "engine/log/Debug.h"
#include "platform/LocalCurrencyStorage.h"

namespace platform {

namespace {

std::atomic<CurrencyStorage*>& bound() {
  static std::atomic<CurrencyStorage*> storage{nullptr};
  return storage;
}

CurrencyStorage& fallback() {
  // Built by the first call that finds nothing bound, so the warning appears once and later
  // callers share the same balances.
  static const std::unique_ptr<CurrencyStorage> storage = [] {
    engine::Debug::LogWarning("CurrencyStorage: no coin storage is bound; coins are kept in memory only");
    return std::unique_ptr<CurrencyStorage>(LocalCurrencyStorage::inMemory());
  }();
  return *storage;
}

}  // namespace

CurrencyStorage::ListenerId CurrencyStorage::addBalanceListener(BalanceListener listener) {
  std::lock_guard lock(listenersMutex_);
  // Ids start at 1 and are not reused, so an old id cannot remove a newer listener.
  listeners_.emplace_back(++lastListener_, std::make_shared<BalanceListener>(std::move(listener)));
  return lastListener_;
}

void CurrencyStorage::removeBalanceListener(ListenerId id) {
  std::lock_guard lock(listenersMutex_);
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void CurrencyStorage::notifyBalanceChanged(const VirtualCurrency& currency, int balance, int amountAdded) {
  // Calling from a copy, outside the lock, lets a listener add or remove listeners without a
  // deadlock. One removed meanwhile may still be called this round; the shared pointer keeps it
  // alive.
  std::vector<std::shared_ptr<BalanceListener>> snapshot;
  {
    std::lock_guard lock(listenersMutex_);
    for (const auto& entry : listeners_) snapshot.push_back(entry.second);
  }
  for (const auto& listener : snapshot) {
    // The change is already committed, so a listener that throws must not keep the others from
    // hearing of it.
    try {
      (*listener)(currency, balance, amountAdded);
    } catch (const std::exception& e) {
      engine::Debug::LogError("CurrencyStorage: a balance listener failed: " + std::string(e.what()));
    } catch (...) {
      engine::Debug::LogError("CurrencyStorage: a balance listener failed");
    }
  }
}

std::string CurrencyStorage::whyNotKept() const {
  const std::optional<engine::StoreFailure> why = problem();
  return why ? why->message() : std::string();
}

void CurrencyStorage::Use(CurrencyStorage* storage) { bound().store(storage); }

CurrencyStorage& CurrencyStorage::current() {
  CurrencyStorage* storage = bound().load();
  return storage ? *storage : fallback();
}

// Scopes must end in reverse order of their creation, or an outer binding is restored too early.
CurrencyStorage::Scope::Scope(CurrencyStorage& storage) : previous_(bound().exchange(&storage)) {}

CurrencyStorage::Scope::~Scope() { bound().store(previous_); }

}  // namespace platform
