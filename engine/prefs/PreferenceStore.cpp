#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <limits>
#include <utility>

#include "engine/log/Debug.h"
#include "engine/prefs/PrefsTables.h"

namespace engine {

namespace {

using Access = StoreConnection::Access;

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view need not outlive the call.
  // The explicit length means that it needs no terminating zero either.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// As a template it takes the store's private Value type without having to name it.
template <class Value>
void bindValue(sqlite3_stmt* statement, int index, const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) bindText(statement, index, *text);
  if (const auto* number = std::get_if<std::int32_t>(&value)) sqlite3_bind_int(statement, index, *number);
}

// The text is fetched before its byte count because the fetch may convert the value, and the count
// must be that of the converted text. An integer thus comes back as its decimal digits, and a null
// as an empty string.
std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Steps a statement that returns no rows, then resets it.
bool run(sqlite3_stmt* statement) {
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  return result == SQLITE_DONE;
}

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<PrefsTables> tables, std::unique_ptr<StoreConnection> connection,
                                 std::string location, bool inMemory)
    : connection_(std::move(connection)), tables_(std::move(tables)), location_(std::move(location)), inMemory_(inMemory) {}

// Defined here, where PrefsTables is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
  auto tables = std::make_unique<PrefsTables>();
  auto connection = StoreConnection::memory(*tables);
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(tables), std::move(connection), ":memory:", true));
}

std::unique_ptr<PreferenceStore> PreferenceStore::unavailable(const std::filesystem::path& file,
                                                              const StoreFailure& why) {
  Debug::LogError("PreferenceStore: cannot open " + file.string() + ": " + why.message() +
                  "; preferences are kept in memory for this run and the file is left as it is");
  auto tables = std::make_unique<PrefsTables>();
  auto connection = StoreConnection::memory(*tables);
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(tables), std::move(connection), file.string(), true));
  // The memory database itself could take the writes, but a Save that succeeded there would tell
  // the caller that the changes will outlast the run.
  store->refuseWrites(why);
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::opened(const std::filesystem::path& file,
                                                         std::unique_ptr<PrefsTables> tables,
                                                         StoreConnection::Opened opened) {
  std::unique_ptr<PreferenceStore> store(
      new PreferenceStore(std::move(tables), std::move(opened.connection), file.string(), false));
  if (opened.refusal) store->refuseWrites(*opened.refusal);
  store->salvaged_ = std::move(opened.salvaged);
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& file) {
  auto tables = std::make_unique<PrefsTables>();
  StoreConnection::Opened opening = StoreConnection::openFile(file, *tables, Access::ReadWrite);
  // The dereference relies on openFile giving a refusal whenever it gives no connection.
  if (!opening.connection) return unavailable(file, *opening.refusal);
  if (opening.refusal) {
    Debug::LogError("PreferenceStore: " + opening.refusal->message() +
                    "; its values are read where they can be, and changes are kept in memory for this run");
  }
  return opened(file, std::move(tables), std::move(opening));
}

// Unlike open, this gives no in-memory replacement for a file that cannot be read. A store it does
// return has its writes refused, because a read-only opening comes with a refusal, so Save returns
// false.
std::unique_ptr<PreferenceStore> PreferenceStore::openReadOnly(const std::filesystem::path& file,
                                                               std::optional<StoreFailure>& failure) {
  auto tables = std::make_unique<PrefsTables>();
  StoreConnection::Opened opening = StoreConnection::openFile(file, *tables, Access::ReadOnly);
  if (!opening.connection) {
    failure = opening.refusal;
    return nullptr;
  }
  return opened(file, std::move(tables), std::move(opening));
}

// Const, with mutable fields behind it, because a mere read can discover the damage that stops all
// writing. The caller holds the mutex, or is a factory whose store no other thread can see yet.
void PreferenceStore::refuseWrites(const StoreFailure& why) const {
  problem_ = why;
  refused_ = true;
}

std::optional<StoreFailure> PreferenceStore::problem() const {
  std::lock_guard lock(mutex_);
  return problem_;
}

std::optional<PreferenceStore::Value> PreferenceStore::stored(std::string_view key) const {
  // A file opened for reading may lack the table, and then every key is absent.
  if (!tables_->select) return std::nullopt;
  sqlite3_stmt* select = tables_->select.fresh();
  bindText(select, 1, key);
  std::optional<Value> value;
  const int result = sqlite3_step(select);
  if (result != SQLITE_ROW && result != SQLITE_DONE) {
    // Taken before the reset and any other SQLite call, which could replace the connection's last
    // error.
    const StoreFailure failure = connection_->lastFailure();
    Debug::LogError("PreferenceStore: reading a value failed: " + failure.message() + "; it reads as absent" +
                    (refused_ ? "" : ", and no change is written to the file for the rest of the run, "
                                     "so that nothing stored is overwritten"));
    // An earlier refusal keeps its own reason; only the first cause reaches problem_.
    if (!refused_) refuseWrites(failure);
  }
  if (result == SQLITE_ROW) {
    switch (sqlite3_column_type(select, 0)) {
      case SQLITE_TEXT: value = columnText(select, 0); break;
      case SQLITE_INTEGER: {
        const sqlite3_int64 number = sqlite3_column_int64(select, 0);
        // SQLite integers have 64 bits. A stored 2147483648 is one too large and reads as absent
        // instead of wrapping to a negative number.
        if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) {
          value = static_cast<std::int32_t>(number);
        }
        break;
      }
      default: break;
    }
  }
  // Ends the read; left standing on its row, the statement would keep a read transaction open.
  sqlite3_reset(select);
  return value;
}

// Answers as if the buffered changes were already committed. With a = 1 in the file, DeleteAll
// followed by SetInt("b", 2) makes `a` absent and `b` 2, before any Save.
std::optional<PreferenceStore::Value> PreferenceStore::lookup(std::string_view key) const {
  // An entry holding nullopt is a buffered deletion, and returning it hides the value in the file.
  if (auto found = pending_.find(key); found != pending_.end()) return found->second;
  if (deleteAll_) return std::nullopt;
  return stored(key);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  auto value = lookup(key);
  if (const auto* text = value ? std::get_if<std::string>(&*value) : nullptr) return *text;
  return std::string(defaultValue);
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::lock_guard lock(mutex_);
  auto value = lookup(key);
  if (const auto* number = value ? std::get_if<std::int32_t>(&*value) : nullptr) return *number;
  return defaultValue;
}

bool PreferenceStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return lookup(key).has_value();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  pending_.insert_or_assign(std::string(key), Value(std::string(value)));
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  std::lock_guard lock(mutex_);
  pending_.insert_or_assign(std::string(key), Value(value));
}

void PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  // The deletion is recorded as an entry of its own. Merely removing the key from pending_ would
  // let the stored value show again and leave Save nothing to delete.
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  // Earlier changes are void now, so pending_ holds only what comes after the wipe. kept_ stays,
  // and values set aside before are still saved.
  pending_.clear();
  deleteAll_ = true;
}

void PreferenceStore::KeepAside(std::string_view key, std::string_view reason) {
  std::lock_guard lock(mutex_);
  std::optional<Value> value = lookup(key);
  if (!value) return;
  // Only this batch is searched here; the keepAside statement does the same for rows already in
  // the file. The reason is not compared, so the first one given stands.
  for (const Kept& kept : kept_) {
    if (kept.key == key && kept.value == *value) return;
  }
  kept_.push_back({std::string(key), std::string(reason), std::move(*value)});
}

// Lists committed rows only; values still waiting in kept_ appear after the next successful Save.
std::vector<PreferenceStore::KeptValue> PreferenceStore::keptAside() const {
  std::lock_guard lock(mutex_);
  std::vector<KeptValue> kept;
  if (!tables_->listKept) return kept;
  sqlite3_stmt* list = tables_->listKept.fresh();
  while (sqlite3_step(list) == SQLITE_ROW) {
    kept.push_back({columnText(list, 0), columnText(list, 1), columnText(list, 2), columnText(list, 3)});
  }
  sqlite3_reset(list);
  return kept;
}

bool PreferenceStore::Save() {
  std::lock_guard lock(mutex_);
  if (refused_) return false;
  if (pending_.empty() && !deleteAll_ && kept_.empty()) return true;
  if (std::optional<StoreFailure> failure = commitPending()) {
    // commitPending may return with its transaction still open, and the next BEGIN would fail
    // inside it. The failure was copied before this, as the rollback can replace the connection's
    // last error.
    connection_->rollback();
    Debug::LogError("PreferenceStore: saving failed: " + failure->message() + "; the changes stay pending");
    problem_ = std::move(failure);
    return false;
  }
  // Logged only now, because before the commit the values were not yet in the table.
  for (const Kept& kept : kept_) {
    Debug::LogWarning("PreferenceStore: the unreadable value under " + kept.key + " is kept in the table quarantine of " +
                      location_ + " (ripen inspect lists it)");
  }
  kept_.clear();
  pending_.clear();
  deleteAll_ = false;
  problem_.reset();
  return true;
}

// The kept values go first, so that the commit's changes cannot replace them unkept.
bool PreferenceStore::commitKept() {
  for (const Kept& kept : kept_) {
    sqlite3_stmt* keep = tables_->keepAside.fresh();
    bindText(keep, 1, kept.key);
    bindText(keep, 2, kept.reason);
    bindValue(keep, 3, kept.value);
    if (!run(keep)) return false;
    // Pruning after the insert counts the new row too: a sixth value for a key pushes out the one
    // with the lowest id, leaving five.
    sqlite3_stmt* prune = tables_->pruneKept.fresh();
    bindText(prune, 1, kept.key);
    sqlite3_bind_int(prune, 2, kKeptPerKey);
    if (!run(prune)) return false;
  }
  return true;
}

std::optional<StoreFailure> PreferenceStore::commitPending() {
  // IMMEDIATE takes the write lock at the start, so another writer is waited for here and not
  // halfway through the changes.
  if (!connection_->execute("BEGIN IMMEDIATE") || !commitKept()) return connection_->lastFailure();
  // The wipe must precede the loop, since pending_ holds changes made after DeleteAll. In the
  // other order a value set after it would be erased as well.
  if (deleteAll_ && !run(tables_->eraseAll.fresh())) return connection_->lastFailure();
  for (const auto& [key, value] : pending_) {
    sqlite3_stmt* statement = value ? tables_->upsert.fresh() : tables_->erase.fresh();
    bindText(statement, 1, key);
    if (value) bindValue(statement, 2, *value);
    if (!run(statement)) return connection_->lastFailure();
  }
  if (!connection_->execute("COMMIT")) return connection_->lastFailure();
  return std::nullopt;
}

}  // namespace engine
