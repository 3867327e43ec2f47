#include "engine/prefs/StoreConnection.h"

#include <sqlite3.h>

#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS quarantine (id INTEGER PRIMARY KEY, key TEXT NOT NULL, keptAt TEXT NOT NULL,"
    " reason TEXT NOT NULL, value NOT NULL);";
// Set only once the file has proved to be a usable store: it changes the file's header.
constexpr const char* kJournal = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";

constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kListKept = "SELECT key, keptAt, reason, value FROM quarantine ORDER BY id";

// A "file:" address for the path, every byte that could be read as part of the address
// (such as "?" or "#") percent-encoded.
std::string uriOf(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '.' || c == '-' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0x0F];
    }
  }
  return uri;
}

}  // namespace

StoreConnection::Statement::~Statement() { sqlite3_finalize(handle_); }

sqlite3_stmt* StoreConnection::Statement::fresh() const {
  sqlite3_reset(handle_);
  sqlite3_clear_bindings(handle_);
  return handle_;
}

void StoreConnection::Statement::reset(sqlite3_stmt* handle) {
  sqlite3_finalize(handle_);
  handle_ = handle;
}

// The statements are finalized after the close: sqlite3_close_v2 waits for them.
StoreConnection::~StoreConnection() { sqlite3_close_v2(db_); }

sqlite3* StoreConnection::openHandle(const std::filesystem::path& file, Access access, bool immutable) {
  int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  std::string name = file.string();
  if (immutable) {
    flags |= SQLITE_OPEN_URI;
    name = uriOf(file) + "?immutable=1";
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (!db) throw std::bad_alloc();
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return db;
}

std::unique_ptr<StoreConnection> StoreConnection::open(const std::filesystem::path& file,
                                                       const std::filesystem::path& shownAs, Access access,
                                                       std::optional<StoreFailure>& failure) {
  std::unique_ptr<StoreConnection> connection(new StoreConnection(openHandle(file, access, false), shownAs));
  if (access == Access::ReadOnly && !connection->readable()) {
    // A store with a write-ahead log is read through a shared-memory file beside it, which
    // cannot be made in a folder that cannot be written: then the file is read as it lies.
    connection.reset(new StoreConnection(openHandle(file, access, true), shownAs));
  }
  if (!connection->readable()) {
    failure = connection->lastFailure();
    return nullptr;
  }
  connection->checkIntegrity();
  if (!connection->prepareReading(failure)) return nullptr;
  if (access == Access::ReadWrite && !connection->damage_ && !connection->prepareWriting(failure)) return nullptr;
  return connection;
}

std::unique_ptr<StoreConnection> StoreConnection::memory() {
  std::optional<StoreFailure> failure;
  auto connection = open(":memory:", ":memory:", Access::ReadWrite, failure);
  if (!connection) throw std::runtime_error("cannot create an in-memory preference store: " + failure->message());
  return connection;
}

StoreFailure StoreConnection::lastFailure() const {
  return StoreFailure::fromSqlite(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_), sqlite3_errmsg(db_),
                                  shownAs_);
}

bool StoreConnection::execute(const char* sql) const {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool StoreConnection::readable() const { return execute("SELECT count(*) FROM sqlite_schema"); }

bool StoreConnection::hasTable(const char* name) const {
  const Statement query(prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1"));
  if (!query) return false;
  sqlite3_stmt* statement = query.fresh();
  sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
  return sqlite3_step(statement) == SQLITE_ROW;
}

// quick_check answers "ok", or lines of findings under a heading such as
// "*** in database main ***"; the findings become one line.
void StoreConnection::checkIntegrity() {
  const Statement check(prepare("PRAGMA quick_check(1)"));
  sqlite3_stmt* statement = check ? check.fresh() : nullptr;
  if (!statement || sqlite3_step(statement) != SQLITE_ROW) {
    damage_ = lastFailure();
    return;
  }
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  const std::string text = verdict ? verdict : "";
  if (text == "ok") return;
  std::string findings;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.rfind("***", 0) == 0) continue;
    findings += (findings.empty() ? "" : "; ") + line;
  }
  damage_ = StoreFailure(StoreFailure::Cause::Damaged, shownAs_.string() + " is damaged (" + findings + ")");
}

sqlite3_stmt* StoreConnection::prepare(const char* sql) const {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

bool StoreConnection::prepareEach(std::initializer_list<std::pair<Statement*, const char*>> statements,
                                  std::optional<StoreFailure>& failure) {
  for (const auto& [statement, sql] : statements) {
    statement->reset(prepare(sql));
    if (!*statement) {
      failure = StoreFailure(StoreFailure::Cause::NotAStore, shownAs_.string() +
                                                                 " is not a preference store: its tables have another shape (" +
                                                                 sqlite3_errmsg(db_) + ")");
      return false;
    }
  }
  return true;
}

bool StoreConnection::prepareReading(std::optional<StoreFailure>& failure) {
  if (hasTable("prefs") && !prepareEach({{&select, kSelect}}, failure)) return false;
  return !hasTable("quarantine") || prepareEach({{&listKept, kListKept}}, failure);
}

bool StoreConnection::prepareWriting(std::optional<StoreFailure>& failure) {
  if (!execute(kSchema)) {
    failure = lastFailure();
    return false;
  }
  const bool prepared = prepareEach(
      {{&select, kSelect},
       {&upsert, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
       {&erase, "DELETE FROM prefs WHERE key = ?1"},
       {&eraseAll, "DELETE FROM prefs"},
       {&keepAside,
        "INSERT INTO quarantine (key, keptAt, reason, value) SELECT ?1, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), ?2, ?3 "
        "WHERE NOT EXISTS (SELECT 1 FROM quarantine WHERE key = ?1 AND value = ?3)"},
       {&pruneKept,
        "DELETE FROM quarantine WHERE key = ?1 AND id NOT IN "
        "(SELECT id FROM quarantine WHERE key = ?1 ORDER BY id DESC LIMIT ?2)"},
       {&listKept, kListKept}},
      failure);
  if (!prepared) return false;
  if (!execute(kJournal)) {
    failure = lastFailure();
    return false;
  }
  return true;
}

}  // namespace engine
