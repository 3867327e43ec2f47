#include "platform/LocalCurrencyStorage.h"

#include <sqlite3.h>

#include <limits>
#include <stdexcept>

#include "engine/log/Debug.h"

namespace platform {

namespace {

constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS coins (item_id TEXT PRIMARY KEY NOT NULL, "
    "balance INTEGER NOT NULL CHECK (balance >= 0)) WITHOUT ROWID;";
constexpr const char* kJournal = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";

// A prepared statement with its text parameter bound, finalized when it goes.
class Query {
 public:
  Query(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
  }
  ~Query() { sqlite3_finalize(statement_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& bind(int index, std::string_view text) {
    if (statement_) sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Query& bind(int index, std::int64_t number) {
    if (statement_) sqlite3_bind_int64(statement_, index, number);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
  sqlite3_stmt* handle() const { return statement_; }
  std::string error() const { return sqlite3_errmsg(db_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

std::string describe(std::string_view itemId, int delta) {
  return (delta >= 0 ? "giving " + std::to_string(delta) : "taking " + std::to_string(-static_cast<std::int64_t>(delta))) +
         " of '" + std::string(itemId) + "'";
}

}  // namespace

LocalCurrencyStorage::LocalCurrencyStorage(sqlite3* db, bool inMemory) : db_(db), inMemory_(inMemory) {}

LocalCurrencyStorage::~LocalCurrencyStorage() { sqlite3_close_v2(db_); }

sqlite3* LocalCurrencyStorage::connect(const std::string& location, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kJournal, nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

std::unique_ptr<LocalCurrencyStorage> LocalCurrencyStorage::inMemory() {
  std::string error;
  sqlite3* db = connect(":memory:", error);
  if (!db) throw std::runtime_error("cannot create an in-memory coin storage: " + error);
  return std::unique_ptr<LocalCurrencyStorage>(new LocalCurrencyStorage(db, true));
}

std::unique_ptr<LocalCurrencyStorage> LocalCurrencyStorage::open(const std::filesystem::path& file) {
  std::string error;
  if (sqlite3* db = connect(file.string(), error)) {
    return std::unique_ptr<LocalCurrencyStorage>(new LocalCurrencyStorage(db, false));
  }
  engine::Debug::LogError("CurrencyStorage: cannot open " + file.string() + " (" + error +
                          "); coins are kept in memory for this run and the file is left as it is");
  return inMemory();
}

bool LocalCurrencyStorage::initialize(const StoreAssets& assets) {
  std::lock_guard lock(mutex_);
  const auto currencies = assets.GetCurrencies();
  std::string error;
  bool ok = execute("BEGIN IMMEDIATE", error);
  for (const VirtualCurrency& currency : currencies) {
    if (!ok) break;
    Query insert(db_, "INSERT INTO coins (item_id, balance) VALUES (?1, 0) ON CONFLICT (item_id) DO NOTHING");
    insert.bind(1, currency.itemId);
    ok = insert.step() == SQLITE_DONE;
    if (!ok) error = insert.error();
  }
  if (ok) ok = execute("COMMIT", error);
  if (!ok) {
    rollback();
    engine::Debug::LogError("CurrencyStorage: initialising the store (version " + std::to_string(assets.GetVersion()) +
                            ") failed (" + error + ")");
    return false;
  }
  for (const VirtualCurrency& currency : currencies) currencies_.insert_or_assign(currency.itemId, currency);
  initialized_ = true;
  return true;
}

bool LocalCurrencyStorage::isInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

int LocalCurrencyStorage::getBalance(std::string_view itemId) {
  std::lock_guard lock(mutex_);
  std::string error;
  const auto balance = storedBalance(itemId, error);
  if (!balance) {
    engine::Debug::LogError("CurrencyStorage: reading the balance of '" + std::string(itemId) + "' failed (" + error +
                            "); it reads as 0");
  }
  return balance.value_or(0);
}

bool LocalCurrencyStorage::give(std::string_view itemId, int amount) { return apply(itemId, amount, true); }

bool LocalCurrencyStorage::take(std::string_view itemId, int amount) { return apply(itemId, amount, false); }

bool LocalCurrencyStorage::apply(std::string_view itemId, int amount, bool giving) {
  if (amount < 0) {
    engine::Debug::LogError(std::string("CurrencyStorage: refused to ") + (giving ? "give" : "take") +
                            " a negative amount (" + std::to_string(amount) + ") of '" + std::string(itemId) + "'");
    return false;
  }
  const int delta = giving ? amount : -amount;
  VirtualCurrency currency;
  const auto balance = change(itemId, delta, currency);
  if (balance) notifyBalanceChanged(currency, *balance, delta);
  return balance.has_value();
}

std::optional<int> LocalCurrencyStorage::change(std::string_view itemId, int delta, VirtualCurrency& currency) {
  std::lock_guard lock(mutex_);
  const auto declared = currencies_.find(itemId);
  if (declared == currencies_.end()) {
    engine::Debug::LogError("CurrencyStorage: " + describe(itemId, delta) + " refused: the currency is not declared");
    return std::nullopt;
  }
  currency = declared->second;
  std::string error;
  if (!execute("BEGIN IMMEDIATE", error)) {
    engine::Debug::LogError("CurrencyStorage: " + describe(itemId, delta) + " failed (" + error + ")");
    return std::nullopt;
  }
  const auto before = storedBalance(itemId, error);
  const std::int64_t after = static_cast<std::int64_t>(before.value_or(0)) + delta;
  if (before && after < 0) {
    rollback();
    engine::Debug::LogWarning("CurrencyStorage: " + describe(itemId, delta) + " refused: the balance is only " +
                              std::to_string(*before));
    return std::nullopt;
  }
  if (before && after > std::numeric_limits<int>::max()) {
    rollback();
    engine::Debug::LogError("CurrencyStorage: " + describe(itemId, delta) + " refused: the balance " +
                            std::to_string(*before) + " would pass the largest one kept");
    return std::nullopt;
  }
  if (!before || !writeBalance(itemId, static_cast<int>(after), error) || !execute("COMMIT", error)) {
    rollback();
    engine::Debug::LogError("CurrencyStorage: " + describe(itemId, delta) + " failed (" + error +
                            "); the balance is unchanged");
    return std::nullopt;
  }
  return static_cast<int>(after);
}

std::optional<int> LocalCurrencyStorage::storedBalance(std::string_view itemId, std::string& error) {
  Query select(db_, "SELECT balance FROM coins WHERE item_id = ?1");
  select.bind(1, itemId);
  const int result = select.step();
  if (result == SQLITE_DONE) return 0;
  if (result != SQLITE_ROW) {
    error = select.error();
    return std::nullopt;
  }
  const sqlite3_int64 balance = sqlite3_column_int64(select.handle(), 0);
  if (sqlite3_column_type(select.handle(), 0) != SQLITE_INTEGER || balance < 0 ||
      balance > std::numeric_limits<int>::max()) {
    engine::Debug::LogWarning("CurrencyStorage: the stored balance of '" + std::string(itemId) +
                              "' is damaged; it counts as 0");
    return 0;
  }
  return static_cast<int>(balance);
}

bool LocalCurrencyStorage::writeBalance(std::string_view itemId, int balance, std::string& error) {
  Query upsert(db_, "INSERT INTO coins (item_id, balance) VALUES (?1, ?2) "
                    "ON CONFLICT (item_id) DO UPDATE SET balance = excluded.balance");
  upsert.bind(1, itemId).bind(2, static_cast<std::int64_t>(balance));
  if (upsert.step() == SQLITE_DONE) return true;
  error = upsert.error();
  return false;
}

bool LocalCurrencyStorage::execute(const char* sql, std::string& error) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error = sqlite3_errmsg(db_);
  return false;
}

void LocalCurrencyStorage::rollback() {
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace platform
