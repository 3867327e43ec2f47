#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CurrencyStorage.h"

struct sqlite3;

namespace platform {

// The coin storage of a desktop: the table "coins" (item id, balance) in the game's SQLite
// file, beside the preference store. Every give and take is one immediate transaction that
// reads the balance, checks it and writes the new one, so two processes sharing the file
// cannot lose each other's changes. A file that cannot be opened, or is not such a store, is
// left untouched: the storage logs why and keeps its balances in memory for the run.
class LocalCurrencyStorage final : public CurrencyStorage {
 public:
  static std::unique_ptr<LocalCurrencyStorage> open(const std::filesystem::path& file);
  static std::unique_ptr<LocalCurrencyStorage> inMemory();

  ~LocalCurrencyStorage() override;
  LocalCurrencyStorage(const LocalCurrencyStorage&) = delete;
  LocalCurrencyStorage& operator=(const LocalCurrencyStorage&) = delete;

  bool isInMemory() const { return inMemory_; }

  bool initialize(const StoreAssets& assets) override;
  bool isInitialized() const override;
  int getBalance(std::string_view itemId) override;
  bool give(std::string_view itemId, int amount) override;
  bool take(std::string_view itemId, int amount) override;

 private:
  LocalCurrencyStorage(sqlite3* db, bool inMemory);
  static sqlite3* connect(const std::string& location, std::string& error);

  // Gives or takes a non-negative amount and tells the listeners of the committed change.
  bool apply(std::string_view itemId, int amount, bool giving);
  // The balance after a committed change of `delta`, or nullopt (logged) when it was refused
  // or failed; `currency` receives the declared currency.
  std::optional<int> change(std::string_view itemId, int delta, VirtualCurrency& currency);
  std::optional<int> storedBalance(std::string_view itemId, std::string& error);
  bool writeBalance(std::string_view itemId, int balance, std::string& error);
  bool execute(const char* sql, std::string& error);
  void rollback();

  mutable std::mutex mutex_;
  sqlite3* db_;
  bool inMemory_;
  bool initialized_ = false;
  std::map<std::string, VirtualCurrency, std::less<>> currencies_;
};

}  // namespace platform
