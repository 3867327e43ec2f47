#include "engine/prefs/StoreConnection.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <stdexcept>

#include "engine/log/Debug.h"
#include "engine/prefs/StoreJournal.h"
#include "engine/prefs/StorePath.h"
#include "engine/prefs/StoreTables.h"

namespace engine {

namespace {

// How long a call waits for another connection's lock before it fails as busy.
constexpr int kBusyTimeoutMs = 5000;

// Set only once the file has proved to be a usable store: it changes the file's header.
const std::string kJournal = std::string("PRAGMA journal_mode=") + StoreJournal::mode() +
                             "; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=8000; PRAGMA secure_delete=FAST;";

// The page size of a file that has no tables yet; later it takes a VACUUM (resizePages).
const std::string kPageSize = "PRAGMA page_size = " + std::to_string(StoreConnection::kPageBytes);

// A "file:" address for the path, every byte that could be read as part of the address
// (such as "?" or "#") percent-encoded.
std::string uriOf(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  // Unsigned, so that bytes above 0x7F do not turn negative and index outside kHex.
  for (const unsigned char c : file.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '.' || c == '-' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      // High half first, then low: "?" is 0x3F and becomes "%3F".
      uri += kHex[c >> 4];
      uri += kHex[c & 0x0F];
    }
  }
  return uri;
}

// The files that connections of this process have open, each with the number of connections.
class OpenFiles {
 public:
  static OpenFiles& shared() {
    static OpenFiles files;
    return files;
  }
  void opened(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    ++count_[file];
  }
  void closed(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    if (--count_[file] == 0) count_.erase(file);
  }
  int count(const std::filesystem::path& file) const {
    std::lock_guard lock(mutex_);
    const auto found = count_.find(file);
    return found == count_.end() ? 0 : found->second;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::filesystem::path, int> count_;
};

}  // namespace

StoreConnection::StoreConnection(sqlite3* db, std::filesystem::path file, std::filesystem::path shownAs)
    : db_(db), file_(std::move(file)), shownAs_(std::move(shownAs)) {
  OpenFiles::shared().opened(file_);
}

StoreConnection::Statement::~Statement() { sqlite3_finalize(handle_); }

// Must come before new values are bound, as SQLite refuses to bind to a statement that is still
// running. A reset alone keeps the old bindings, hence the second call.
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
StoreConnection::~StoreConnection() {
  sqlite3_close_v2(db_);
  OpenFiles::shared().closed(file_);
}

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
  StoreJournal::adopt(db, file, access == Access::ReadWrite);
  return db;
}

StoreConnection::Opened StoreConnection::openFile(const std::filesystem::path& file, StoreTables& tables,
                                                  Access access) {
  using Cause = StoreFailure::Cause;
  const StorePath path = StorePath::examine(file);
  if (path.problem()) return {nullptr, path.problem()};
  if (access == Access::ReadOnly) {
    if (!path.fileExists()) return {nullptr, StoreFailure(Cause::Unreachable, file.string() + " does not exist")};
    return openForReading(path, tables, StoreFailure(Cause::ReadOnly, file.string() + " is open for reading only"));
  }
  if (!path.folderExists()) {
    return {nullptr, StoreFailure(Cause::Unreachable, "the folder of " + file.string() + " does not exist")};
  }
  if (path.readOnly()) {
    if (!path.fileExists()) return {nullptr, path.readOnly()};
    return openForReading(path, tables, *path.readOnly());
  }
  std::optional<StoreFailure> failure;
  auto connection = open(path.resolved(), file, Access::ReadWrite, tables, failure);
  if (!connection) return readWhatCanBe(path, tables, *failure);
  if (connection->damage_) return openForReading(path, tables, *connection->damage_);
  std::optional<StoreSalvage::Report> salvaged = std::move(connection->salvaged_);
  return {std::move(connection), std::nullopt, std::move(salvaged)};
}

StoreConnection::Opened StoreConnection::openForReading(const StorePath& path, StoreTables& tables,
                                                        const StoreFailure& why) {
  std::optional<StoreFailure> failure;
  auto connection = open(path.resolved(), path.asked(), Access::ReadOnly, tables, failure);
  if (!connection) return {nullptr, failure};
  // Damage found in this opening outweighs the reason the caller brought along.
  const StoreFailure refusal = connection->damage_.value_or(why);
  return {std::move(connection), refusal};
}

// A store that cannot be opened for writing (a full disk cannot make the write-ahead log's
// files) still shows what it holds, as a read-only one does; only a file whose tables have
// another shape is not read.
StoreConnection::Opened StoreConnection::readWhatCanBe(const StorePath& path, StoreTables& tables,
                                                      const StoreFailure& why) {
  if (why.cause() == StoreFailure::Cause::NotAStore) return {nullptr, why};
  Opened reading = openForReading(path, tables, why);
  if (!reading.connection) return {nullptr, why};
  return reading;
}

std::unique_ptr<StoreConnection> StoreConnection::open(const std::filesystem::path& file,
                                                       const std::filesystem::path& shownAs, Access access,
                                                       StoreTables& tables, std::optional<StoreFailure>& failure) {
  std::unique_ptr<StoreConnection> connection(new StoreConnection(openHandle(file, access, false), file, shownAs));
  if (access == Access::ReadOnly && !connection->readable()) {
    // A store with a write-ahead log is read through a shared-memory file beside it, which
    // cannot be made in a folder that cannot be written: then the file is read as it lies.
    connection.reset(new StoreConnection(openHandle(file, access, true), file, shownAs));
  }
  if (!connection->readable()) {
    failure = connection->lastFailure();
    return nullptr;
  }
  connection->checkIntegrity();
  if (access == Access::ReadWrite && connection->damage_) {
    connection = salvaged(std::move(connection));
    if (!connection->readable()) {
      failure = connection->lastFailure();
      return nullptr;
    }
  }
  if (!connection->prepareTables(access, tables, failure)) return nullptr;
  connection->limitPageCache(tables.cachePages());
  return connection;
}

// Salvaging replaces the file, so no other connection of the process may have it open: it
// would go on writing into the damaged file, which is no longer the store.
std::unique_ptr<StoreConnection> StoreConnection::salvaged(std::unique_ptr<StoreConnection> damaged) {
  if (OpenFiles::shared().count(damaged->file_) > 1) return damaged;
  std::optional<StoreSalvage> salvage = StoreSalvage::copy(damaged->db_, damaged->file_);
  if (!salvage) return damaged;
  const std::filesystem::path file = damaged->file_;
  const std::filesystem::path shownAs = damaged->shownAs_;
  damaged.reset();
  const bool replaced = salvage->replaceDamagedFile();
  std::unique_ptr<StoreConnection> connection(new StoreConnection(openHandle(file, Access::ReadWrite, false), file, shownAs));
  if (!connection->readable()) return connection;
  connection->checkIntegrity();
  if (replaced) connection->salvaged_ = salvage->report();
  return connection;
}

// The integrity check has read every page: the cache gives them back and keeps `pages` from now on.
void StoreConnection::limitPageCache(int pages) const {
  execute(("PRAGMA cache_size = " + std::to_string(pages)).c_str());
  sqlite3_db_release_memory(db_);
}

int StoreConnection::pageBytes() const {
  const Statement query(prepare("PRAGMA page_size"));
  sqlite3_stmt* statement = query ? query.fresh() : nullptr;
  return statement && sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
}

// The page size of a file with tables changes only outside the write-ahead log, by a VACUUM,
// which rewrites the file through a rollback journal: a run killed on the way leaves the file
// as it was, for the next opening to roll back to and try again. Not while another connection
// of the process has the file open, nor while another process reads it (changing the journal
// then fails at once instead of waiting): the pages stay as they are until a later opening.
void StoreConnection::resizePages() {
  const int before = pageBytes();
  if (before == kPageBytes || file_ == ":memory:" || OpenFiles::shared().count(file_) > 1) return;
  sqlite3_busy_timeout(db_, 0);
  const Statement journal(prepare("PRAGMA journal_mode=DELETE"));
  sqlite3_stmt* statement = journal ? journal.fresh() : nullptr;
  const bool outsideTheLog = statement && sqlite3_step(statement) == SQLITE_ROW &&
                             sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "delete") == 0;
  if (statement) sqlite3_reset(statement);
  const bool resized = outsideTheLog && execute(("PRAGMA synchronous=FULL; " + kPageSize + "; VACUUM").c_str());
  const std::string why = outsideTheLog ? sqlite3_errmsg(db_) : "another program has the file open";
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (resized) {
    Debug::Log("Store: " + shownAs_.string() + " now has pages of " + std::to_string(kPageBytes) + " bytes (" +
               std::to_string(before) + " before), so that a commit writes less");
  } else {
    Debug::Log("Store: the pages of " + shownAs_.string() + " stay at " + std::to_string(before) +
               " bytes for this run (" + why + ")");
  }
}

std::unique_ptr<StoreConnection> StoreConnection::memory(StoreTables& tables) {
  std::optional<StoreFailure> failure;
  auto connection = open(":memory:", ":memory:", Access::ReadWrite, tables, failure);
  if (!connection) {
    // Throws because memory is itself the last resort of the callers: there is nothing left to
    // fall back on.
    throw std::runtime_error(std::string("cannot create ") + tables.kind() + " in memory: " + failure->message());
  }
  return connection;
}

// Describes the latest call on this connection, so it must be asked before another SQLite call
// replaces the error.
StoreFailure StoreConnection::lastFailure() const {
  return StoreFailure::fromSqlite(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_), sqlite3_errmsg(db_),
                                  shownAs_);
}

bool StoreConnection::execute(const char* sql) const {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void StoreConnection::rollback() const {
  // Some errors, such as a full disk, can make SQLite roll back by itself, and a failed BEGIN
  // opens nothing. Autocommit is off only while a transaction is open, so ROLLBACK runs just then.
  if (!sqlite3_get_autocommit(db_)) execute("ROLLBACK");
}

// Opening alone does not read the file; this query makes SQLite load the schema and so reveals a
// wrong format or a lack of access.
bool StoreConnection::readable() const { return execute("SELECT count(*) FROM sqlite_schema"); }

bool StoreConnection::hasTable(const char* name) const {
  const Statement query(prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1"));
  if (!query) return false;
  sqlite3_stmt* statement = query.fresh();
  // SQLITE_STATIC makes no copy, which is enough because `name` outlives this local statement.
  sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
  return sqlite3_step(statement) == SQLITE_ROW;
}

// quick_check answers "ok", or lines of findings under a heading such as
// "*** in database main ***"; the findings become one line.
void StoreConnection::checkIntegrity() {
  // The argument 1 ends the check at the first finding, as one is enough to stop writing.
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
    // A heading "*** in database main ***" followed by "Page 3: never used" leaves only the second
    // line for the message.
    if (line.empty() || line.rfind("***", 0) == 0) continue;
    findings += (findings.empty() ? "" : "; ") + line;
  }
  damage_ = StoreFailure(StoreFailure::Cause::Damaged, shownAs_.string() + " is damaged (" + findings + ")");
}

sqlite3_stmt* StoreConnection::prepare(const char* sql) const {
  sqlite3_stmt* statement = nullptr;
  // PERSISTENT tells SQLite that the statement will be kept and reused for long.
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

bool StoreConnection::prepareEach(std::initializer_list<std::pair<Statement*, const char*>> statements) {
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* handle = prepare(sql);
    if (!handle) {
      // Copied at once, before a later call replaces the message; prepareTables puts it into the
      // failure.
      misfit_ = sqlite3_errmsg(db_);
      return false;
    }
    statement->reset(handle);
  }
  return true;
}

bool StoreConnection::prepareTables(Access access, StoreTables& tables, std::optional<StoreFailure>& failure) {
  const auto misfit = [&] {
    failure = StoreFailure(StoreFailure::Cause::NotAStore, shownAs_.string() + " is not " + tables.kind() +
                                                               ": its tables have another shape (" + misfit_ + ")");
    return false;
  };
  if (!tables.prepareReading(*this)) return misfit();
  if (access == Access::ReadOnly || damage_) return true;
  if (!execute(kPageSize.c_str()) || !execute(tables.schema())) {
    failure = lastFailure();
    return false;
  }
  if (!tables.prepareWriting(*this)) return misfit();
  resizePages();
  if (!execute(kJournal.c_str())) {
    failure = lastFailure();
    return false;
  }
  return true;
}

}  // namespace engine
