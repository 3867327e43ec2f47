#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/StoreConnection.h"
#include "platform/CurrencyStorage.h"

namespace platform {

class CoinTables;

// The coin storage of a desktop: the table "coins" (item id, balance) in the game's SQLite
// file, beside the preference store, opened with the same checks (engine::StoreConnection).
// Every give and take is one immediate transaction that reads the balance, checks it and
// writes the new one, so two processes sharing the file cannot lose each other's changes.
//
// A file that cannot be opened, is not such a store, has damaged pages or cannot be written
// is left untouched: the storage says why in the log and in problem(), reads the balances it
// can (0 where it cannot) and refuses every change for the rest of the run. A balance that
// turns out unreadable (a damaged page) refuses them from then on too.
class LocalCurrencyStorage final : public CurrencyStorage {
 public:
  // What the file holds for one item.
  struct StoredBalance {
    enum class State {
      Kept,        // a balance from 0 up
      Absent,      // no balance for the item
      NoTable,     // the file has no coins table
      Damaged,     // a value that is not a balance; the storage counts it as 0
      Unreadable,  // the read failed
    };
    State state = State::Absent;
    int balance = 0;   // the kept balance, else 0
    std::string text;  // Damaged: the stored value; Unreadable: why it cannot be read
  };

  // The storage in `file`, created when absent.
  static std::unique_ptr<LocalCurrencyStorage> open(const std::filesystem::path& file);
  // The storage in the existing `file`, for reading only: neither the file nor its folder is
  // changed. Null, with `failure` set, when `file` cannot be read as a store.
  static std::unique_ptr<LocalCurrencyStorage> openReadOnly(const std::filesystem::path& file,
                                                            std::optional<engine::StoreFailure>& failure);
  // A throw-away storage that keeps its changes (tests, runs without a data folder).
  static std::unique_ptr<LocalCurrencyStorage> inMemory();

  ~LocalCurrencyStorage() override;
  LocalCurrencyStorage(const LocalCurrencyStorage&) = delete;
  LocalCurrencyStorage& operator=(const LocalCurrencyStorage&) = delete;

  // True for a throw-away storage and for a file that could not be opened at all.
  bool isInMemory() const { return inMemory_; }
  // What the file holds for `itemId`, without a log line.
  StoredBalance storedBalance(std::string_view itemId) const;

  bool initialize(const StoreAssets& assets) override;
  bool isInitialized() const override;
  int getBalance(std::string_view itemId) override;
  bool give(std::string_view itemId, int amount) override;
  bool take(std::string_view itemId, int amount) override;
  std::optional<engine::StoreFailure> problem() const override;

 private:
  LocalCurrencyStorage(std::unique_ptr<CoinTables> tables, std::unique_ptr<engine::StoreConnection> connection,
                       bool inMemory);
  // A storage in memory standing in for a file that cannot be used for `why`.
  static std::unique_ptr<LocalCurrencyStorage> unavailable(const engine::StoreFailure& why);
  // The storage on an opened file, refusing every change when the opening says so.
  static std::unique_ptr<LocalCurrencyStorage> opened(std::unique_ptr<CoinTables> tables,
                                                      engine::StoreConnection::Opened opened);

  void refuseChanges(const engine::StoreFailure& why) const;
  StoredBalance read(std::string_view itemId) const;
  // The balance a reading counts as, with a log line for one that is damaged or unreadable.
  static int counted(std::string_view itemId, const StoredBalance& reading);
  // Gives or takes a non-negative amount and tells the listeners of the committed change.
  bool apply(std::string_view itemId, int amount, bool giving);
  // The balance after a committed change of `delta`, or nullopt (logged) when it was refused
  // or failed; `currency` receives the declared currency.
  std::optional<int> change(std::string_view itemId, int delta, VirtualCurrency& currency);
  std::optional<engine::StoreFailure> declare(const std::vector<VirtualCurrency>& currencies);
  std::optional<engine::StoreFailure> commitBalance(std::string_view itemId, int balance);

  mutable std::mutex mutex_;
  std::unique_ptr<engine::StoreConnection> connection_;
  std::unique_ptr<CoinTables> tables_;  // its statements go before the connection closes
  bool inMemory_;
  bool initialized_ = false;
  mutable std::optional<engine::StoreFailure> problem_;
  mutable bool refused_ = false;  // problem_ refuses every change for the rest of the run
  std::map<std::string, VirtualCurrency, std::less<>> currencies_;
};

}  // namespace platform
