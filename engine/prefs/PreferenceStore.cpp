#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/log/Debug.h"

namespace engine {

namespace {

constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;";
// Set only once the file has proved to be a usable store: it changes the file's header.
constexpr const char* kJournal = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";

struct Statement {
  explicit Statement(sqlite3_stmt* statement) : handle(statement) {}
  ~Statement() { sqlite3_finalize(handle); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Ready for the next use: reset and unbound.
  sqlite3_stmt* fresh() const {
    sqlite3_reset(handle);
    sqlite3_clear_bindings(handle);
    return handle;
  }

  sqlite3_stmt* handle;
};

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

struct PreferenceStore::Statements {
  Statement select;
  Statement upsert;
  Statement erase;
  Statement eraseAll;
};

namespace {

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

}  // namespace

PreferenceStore::PreferenceStore(sqlite3* db, std::unique_ptr<Statements> statements, bool inMemory)
    : db_(db), statements_(std::move(statements)), inMemory_(inMemory) {}

PreferenceStore::~PreferenceStore() {
  statements_.reset();
  sqlite3_close_v2(db_);
}

std::unique_ptr<PreferenceStore> PreferenceStore::connect(const std::string& location, bool inMemory,
                                                          std::string& error) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(location.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK) {
    select = prepare(db, "SELECT value FROM prefs WHERE key = ?1");
    upsert = prepare(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    erase = prepare(db, "DELETE FROM prefs WHERE key = ?1");
    eraseAll = prepare(db, "DELETE FROM prefs");
  }
  std::unique_ptr<Statements> statements(
      new Statements{Statement(select), Statement(upsert), Statement(erase), Statement(eraseAll)});
  if (!select || !upsert || !erase || !eraseAll || sqlite3_exec(db, kJournal, nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    statements.reset();
    sqlite3_close_v2(db);
    return nullptr;
  }
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(db, std::move(statements), inMemory));
}

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
  std::string error;
  auto store = connect(":memory:", true, error);
  if (!store) throw std::runtime_error("cannot create an in-memory preference store: " + error);
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& file) {
  std::string error;
  if (auto store = connect(file.string(), false, error)) return store;
  Debug::LogError("PreferenceStore: cannot open " + file.string() + " (" + error +
                  "); preferences are kept in memory for this run and the file is left as it is");
  return inMemory();
}

std::optional<PreferenceStore::Value> PreferenceStore::stored(std::string_view key) const {
  sqlite3_stmt* select = statements_->select.fresh();
  bindText(select, 1, key);
  std::optional<Value> value;
  const int result = sqlite3_step(select);
  if (result != SQLITE_ROW && result != SQLITE_DONE) {
    Debug::LogError(std::string("PreferenceStore: reading a value failed (") + sqlite3_errmsg(db_) +
                    "); it reads as absent");
  }
  if (result == SQLITE_ROW) {
    switch (sqlite3_column_type(select, 0)) {
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        value = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        break;
      }
      case SQLITE_INTEGER: {
        const sqlite3_int64 number = sqlite3_column_int64(select, 0);
        if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) {
          value = static_cast<std::int32_t>(number);
        }
        break;
      }
      default: break;
    }
  }
  sqlite3_reset(select);
  return value;
}

std::optional<PreferenceStore::Value> PreferenceStore::lookup(std::string_view key) const {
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
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  pending_.clear();
  deleteAll_ = true;
}

bool PreferenceStore::Save() {
  std::lock_guard lock(mutex_);
  if (pending_.empty() && !deleteAll_) return true;
  std::string error;
  if (!commitPending(error)) {
    rollback();
    Debug::LogError("PreferenceStore: saving failed (" + error + "); the changes stay pending");
    return false;
  }
  pending_.clear();
  deleteAll_ = false;
  return true;
}

bool PreferenceStore::commitPending(std::string& error) {
  auto step = [&](sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (result == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db_);
    return false;
  };
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  if (deleteAll_ && !step(statements_->eraseAll.fresh())) return false;
  for (const auto& [key, value] : pending_) {
    sqlite3_stmt* statement = value ? statements_->upsert.fresh() : statements_->erase.fresh();
    bindText(statement, 1, key);
    if (const auto* text = value ? std::get_if<std::string>(&*value) : nullptr) bindText(statement, 2, *text);
    if (const auto* number = value ? std::get_if<std::int32_t>(&*value) : nullptr) sqlite3_bind_int(statement, 2, *number);
    if (!step(statement)) return false;
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

void PreferenceStore::rollback() {
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace engine
