/*
 * Keeps currency balances in SQLite and changes them one transaction at a time. The factories pair
 * a set of prepared statements with a connection to a file or to memory; initialize then declares
 * the currencies, and until a currency is declared every give or take of it is refused. give and
 * take share one path: apply checks the amount, change reads and writes inside a transaction, and
 * the listeners hear of it after the commit. mutex_ guards the connection, the statements and the
 * state, and refused_ blocks changes while reads go on.
 */
#include "platform/LocalCurrencyStorage.h"

#include <sqlite3.h>

#include <limits>

#include "engine/log/Debug.h"
#include "platform/CoinTables.h"

namespace platform {

namespace {

using Access = engine::StoreConnection::Access;
using State = LocalCurrencyStorage::StoredBalance::State;

// The length is passed along, so the view needs no terminating zero, and SQLITE_TRANSIENT makes
// SQLite copy the text, so it need not outlive the call.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Steps a statement that returns no rows, then resets it.
bool run(sqlite3_stmt* statement) {
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  return result == SQLITE_DONE;
}

// Words a change for the log: a delta of -5 reads "taking 5 of '...'". Widening before the
// negation keeps even the lowest int from overflowing.
std::string describe(std::string_view itemId, int delta) {
  return (delta >= 0 ? "giving " + std::to_string(delta) : "taking " + std::to_string(-static_cast<std::int64_t>(delta))) +
         " of '" + std::string(itemId) + "'";
}

// Accepts only a value stored as an integer from 0 to the largest int. A text, a real number, -1
// or 2147483648 comes back as Damaged with the stored value as text, copied because SQLite's
// pointer does not outlive the statement's reset.
LocalCurrencyStorage::StoredBalance fromColumn(sqlite3_stmt* select) {
  const sqlite3_int64 balance = sqlite3_column_int64(select, 0);
  if (sqlite3_column_type(select, 0) == SQLITE_INTEGER && balance >= 0 && balance <= std::numeric_limits<int>::max()) {
    return {State::Kept, static_cast<int>(balance), {}};
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
  return {State::Damaged, 0, text ? text : "NULL"};
}

}  // namespace

LocalCurrencyStorage::LocalCurrencyStorage(std::unique_ptr<CoinTables> tables,
                                           std::unique_ptr<engine::StoreConnection> connection, bool inMemory)
    : connection_(std::move(connection)), tables_(std::move(tables)), inMemory_(inMemory) {}

// Defaulted here, where CoinTables is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
LocalCurrencyStorage::~LocalCurrencyStorage() = default;

std::unique_ptr<LocalCurrencyStorage> LocalCurrencyStorage::inMemory() {
  auto tables = std::make_unique<CoinTables>();
  auto connection = engine::StoreConnection::memory(*tables);
  return std::unique_ptr<LocalCurrencyStorage>(new LocalCurrencyStorage(std::move(tables), std::move(connection), true));
}

std::unique_ptr<LocalCurrencyStorage> LocalCurrencyStorage::unavailable(const engine::StoreFailure& why) {
  std::unique_ptr<LocalCurrencyStorage> storage = inMemory();
  storage->refuseChanges(why);
  return storage;
}

std::unique_ptr<LocalCurrencyStorage> LocalCurrencyStorage::opened(std::unique_ptr<CoinTables> tables,
                                                                   engine::StoreConnection::Opened opened) {
  std::unique_ptr<LocalCurrencyStorage> storage(
      new LocalCurrencyStorage(std::move(tables), std::move(opened.connection), false));
  // An opening can bring both a connection and a refusal: the file is then read through the
  // connection, but no change is attempted.
  if (opened.refusal) storage->refuseChanges(*opened.refusal);
  return storage;
}

std::unique_ptr<LocalCurrencyStorage> LocalCurrencyStorage::open(const std::filesystem::path& file) {
  auto tables = std::make_unique<CoinTables>();
  engine::StoreConnection::Opened opening = engine::StoreConnection::openFile(file, *tables, Access::ReadWrite);
  if (!opening.connection) {
    engine::Debug::LogError("CurrencyStorage: cannot open " + file.string() + ": " + opening.refusal->message() +
                            "; the balances read as 0, no change of them is kept for this run and the file is left "
                            "as it is");
    return unavailable(*opening.refusal);
  }
  if (opening.refusal) {
    engine::Debug::LogError("CurrencyStorage: " + opening.refusal->message() +
                            "; the balances are read where they can be, and no change of them is kept for this run");
  }
  return opened(std::move(tables), std::move(opening));
}

std::unique_ptr<LocalCurrencyStorage> LocalCurrencyStorage::openReadOnly(const std::filesystem::path& file,
                                                                         std::optional<engine::StoreFailure>& failure) {
  auto tables = std::make_unique<CoinTables>();
  engine::StoreConnection::Opened opening = engine::StoreConnection::openFile(file, *tables, Access::ReadOnly);
  if (!opening.connection) {
    // Only an opening without a connection counts as a failure here; a refusal that comes with a
    // connection is found in problem() of the returned storage instead.
    failure = opening.refusal;
    return nullptr;
  }
  return opened(std::move(tables), std::move(opening));
}

// Const because read() needs it, hence the mutable members. It takes no lock: the caller holds
// mutex_, or is a factory whose storage nobody else has yet. Nothing sets refused_ back to false,
// and problem_ must stay set with it, since change() reads its message.
void LocalCurrencyStorage::refuseChanges(const engine::StoreFailure& why) const {
  problem_ = why;
  refused_ = true;
}

std::optional<engine::StoreFailure> LocalCurrencyStorage::problem() const {
  std::lock_guard lock(mutex_);
  return problem_;
}

bool LocalCurrencyStorage::initialize(const StoreAssets& assets) {
  std::lock_guard lock(mutex_);
  const auto currencies = assets.GetCurrencies();
  // A storage that keeps nothing declares in memory: a currency without a stored balance has 0.
  if (!refused_) {
    // On failure nothing is added to currencies_ and refused_ stays as it was, so initialize can
    // be called again.
    if (std::optional<engine::StoreFailure> failure = declare(currencies)) {
      connection_->rollback();
      engine::Debug::LogError("CurrencyStorage: initialising the store (version " + std::to_string(assets.GetVersion()) +
                              ") failed: " + failure->message());
      problem_ = std::move(failure);
      return false;
    }
    problem_.reset();
  }
  // A repeated call replaces currencies with the same id and adds new ones; those declared earlier
  // but missing from these assets stay declared.
  for (const VirtualCurrency& currency : currencies) currencies_.insert_or_assign(currency.itemId, currency);
  initialized_ = true;
  return true;
}

std::optional<engine::StoreFailure> LocalCurrencyStorage::declare(const std::vector<VirtualCurrency>& currencies) {
  // Taking the write lock at the start avoids having to upgrade a read lock midway. The currencies
  // are declared together or not at all: an early return leaves the transaction open, and
  // initialize rolls it back.
  if (!connection_->execute("BEGIN IMMEDIATE")) return connection_->lastFailure();
  for (const VirtualCurrency& currency : currencies) {
    sqlite3_stmt* statement = tables_->declare.fresh();
    bindText(statement, 1, currency.itemId);
    if (!run(statement)) return connection_->lastFailure();
  }
  if (!connection_->execute("COMMIT")) return connection_->lastFailure();
  return std::nullopt;
}

bool LocalCurrencyStorage::isInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

LocalCurrencyStorage::StoredBalance LocalCurrencyStorage::storedBalance(std::string_view itemId) const {
  std::lock_guard lock(mutex_);
  return read(itemId);
}

// A read that fails refuses every change from then on, so that no new balance replaces one
// that could not be read.
LocalCurrencyStorage::StoredBalance LocalCurrencyStorage::read(std::string_view itemId) const {
  // Expects mutex_ to be held, as the statement is shared and a failure alters the state. A step
  // that ends without a row leaves the reading at its default, Absent with balance 0.
  if (!tables_->select) return {State::NoTable, 0, {}};
  sqlite3_stmt* select = tables_->select.fresh();
  bindText(select, 1, itemId);
  StoredBalance reading;
  const int result = sqlite3_step(select);
  if (result == SQLITE_ROW) {
    reading = fromColumn(select);
  } else if (result != SQLITE_DONE) {
    const engine::StoreFailure failure = connection_->lastFailure();
    reading = {State::Unreadable, 0, failure.message()};
    // Keeps the first reason when changes are already refused.
    if (!refused_) refuseChanges(failure);
  }
  // Comes after the column has been copied; until the reset, the open select would hold its read
  // lock on the file.
  sqlite3_reset(select);
  return reading;
}

int LocalCurrencyStorage::counted(std::string_view itemId, const StoredBalance& reading) {
  if (reading.state == State::Damaged) {
    engine::Debug::LogWarning("CurrencyStorage: the stored balance of '" + std::string(itemId) +
                              "' is damaged; it counts as 0");
  }
  if (reading.state == State::Unreadable) {
    engine::Debug::LogError("CurrencyStorage: reading the balance of '" + std::string(itemId) + "' failed: " +
                            reading.text + "; it reads as 0, and no change of the coins is kept for the rest of the run");
  }
  return reading.balance;
}

int LocalCurrencyStorage::getBalance(std::string_view itemId) {
  std::lock_guard lock(mutex_);
  return counted(itemId, read(itemId));
}

bool LocalCurrencyStorage::give(std::string_view itemId, int amount) { return apply(itemId, amount, true); }

bool LocalCurrencyStorage::take(std::string_view itemId, int amount) { return apply(itemId, amount, false); }

bool LocalCurrencyStorage::apply(std::string_view itemId, int amount, bool giving) {
  if (amount < 0) {
    engine::Debug::LogError(std::string("CurrencyStorage: refused to ") + (giving ? "give" : "take") +
                            " a negative amount (" + std::to_string(amount) + ") of '" + std::string(itemId) + "'");
    return false;
  }
  // The amount is at least 0 here, so the negation cannot overflow.
  const int delta = giving ? amount : -amount;
  VirtualCurrency currency;
  const auto balance = change(itemId, delta, currency);
  // change() has released mutex_ by now, so a listener may call back into the storage, for example
  // to read a balance, without deadlocking.
  if (balance) notifyBalanceChanged(currency, *balance, delta);
  return balance.has_value();
}

std::optional<int> LocalCurrencyStorage::change(std::string_view itemId, int delta, VirtualCurrency& currency) {
  std::lock_guard lock(mutex_);
  // The common way out of every refusal and failure: it ends whatever transaction was begun, logs
  // the reason and gives the caller nullopt.
  const auto unchanged = [&](bool warning, const std::string& why) -> std::optional<int> {
    connection_->rollback();
    const std::string line = "CurrencyStorage: " + describe(itemId, delta) + " " + why + "; the balance is unchanged";
    warning ? engine::Debug::LogWarning(line) : engine::Debug::LogError(line);
    return std::nullopt;
  };
  // Also records the failure in problem_ but leaves refused_ alone, so a later change is tried
  // again. Plain refusals, such as too low a balance, do not touch problem_.
  const auto failed = [&](engine::StoreFailure failure) {
    problem_ = std::move(failure);
    return unchanged(false, "failed: " + problem_->message());
  };
  const auto declared = currencies_.find(itemId);
  if (declared == currencies_.end()) return unchanged(false, "refused: the currency is not declared");
  currency = declared->second;
  if (refused_) return unchanged(false, "refused: " + problem_->message());
  if (!connection_->execute("BEGIN IMMEDIATE")) return failed(connection_->lastFailure());
  // Read after BEGIN IMMEDIATE, so no other process can write between this reading and the commit.
  const StoredBalance before = read(itemId);
  // read() has already set problem_ and refused_, so this goes through unchanged() and not
  // failed().
  if (before.state == State::Unreadable) return unchanged(false, "failed: " + before.text);
  // Summed in 64 bits so that both limits can be checked before narrowing: 3 with a delta of -5
  // gives -2 and is refused, and 2147483647 plus 1 gives 2147483648 and is refused too. A damaged
  // balance counts as 0, so giving 5 replaces it with 5.
  const std::int64_t after = static_cast<std::int64_t>(counted(itemId, before)) + delta;
  if (after < 0) return unchanged(true, "refused: the balance is only " + std::to_string(before.balance));
  if (after > std::numeric_limits<int>::max()) {
    return unchanged(false, "refused: the balance " + std::to_string(before.balance) + " would pass the largest one kept");
  }
  if (std::optional<engine::StoreFailure> failure = commitBalance(itemId, static_cast<int>(after))) {
    return failed(std::move(*failure));
  }
  // refused_ is false on this path, so what is cleared is an earlier failure that did not last.
  problem_.reset();
  return static_cast<int>(after);
}

std::optional<engine::StoreFailure> LocalCurrencyStorage::commitBalance(std::string_view itemId, int balance) {
  sqlite3_stmt* write = tables_->write.fresh();
  bindText(write, 1, itemId);
  sqlite3_bind_int(write, 2, balance);
  // COMMIT runs only when the write succeeded. After a failure the transaction is still the
  // caller's to roll back, which change() does through failed().
  if (!run(write) || !connection_->execute("COMMIT")) return connection_->lastFailure();
  return std::nullopt;
}

}  // namespace platform
