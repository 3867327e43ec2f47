#include "engine/prefs/StoreSalvage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/log/Debug.h"
#include "engine/prefs/StoreConnection.h"
#include "engine/prefs/StoreJournal.h"
#include "engine/time/UtcFileStamp.h"

namespace engine {

namespace {

// The files SQLite keeps beside a database under its name.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

const std::string kFreshFile = "PRAGMA page_size = " + std::to_string(StoreConnection::kPageBytes) +
                               "; PRAGMA journal_mode=" + StoreJournal::mode() + "; BEGIN";

struct Finalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

Statement prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
  return Statement(statement);
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? text : "";
}

// A name from the damaged file, as an identifier in a statement.
std::string quoted(const std::string& name) {
  std::string text = "\"";
  for (const char c : name) text += c == '"' ? std::string("\"\"") : std::string(1, c);
  return text + "\"";
}

std::string joined(const std::vector<std::string>& parts, const std::string& between) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
  return text;
}

// Runs the table's description from the damaged file on the fresh database, and only when it
// is one plain CREATE TABLE statement.
bool createTable(sqlite3* fresh, const std::string& sql) {
  std::string start = sql.substr(0, 13);
  std::transform(start.begin(), start.end(), start.begin(), [](unsigned char c) { return std::toupper(c); });
  if (start != "CREATE TABLE ") return false;
  sqlite3_stmt* handle = nullptr;
  const char* tail = nullptr;
  sqlite3_prepare_v2(fresh, sql.c_str(), static_cast<int>(sql.size()), &handle, &tail);
  const Statement create(handle);
  if (!create || std::any_of(tail, sql.c_str() + sql.size(), [](unsigned char c) { return !std::isspace(c); })) {
    return false;
  }
  return sqlite3_step(create.get()) == SQLITE_DONE;
}

// What the copy of one table reads and writes with.
struct TableCopy {
  std::vector<std::string> columns;  // quoted, the rowid first for a table that has one
  std::vector<std::string> keys;     // quoted: the order of the rows

  static std::optional<TableCopy> of(sqlite3* damaged, const std::string& table) {
    TableCopy copy;
    const Statement rowid = prepare(damaged, "SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = ?1");
    const Statement columns = prepare(damaged, "SELECT name, pk FROM pragma_table_xinfo(?1) WHERE hidden = 0 ORDER BY cid");
    if (!rowid || !columns) return std::nullopt;
    sqlite3_bind_text(rowid.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(rowid.get()) != SQLITE_ROW) return std::nullopt;
    const bool withRowid = sqlite3_column_int(rowid.get(), 0) == 0;
    if (withRowid) copy.columns.emplace_back("rowid");
    std::vector<std::pair<int, std::string>> primaryKey;
    sqlite3_bind_text(columns.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(columns.get()) == SQLITE_ROW) {
      const std::string name = quoted(columnText(columns.get(), 0));
      copy.columns.push_back(name);
      if (const int pk = sqlite3_column_int(columns.get(), 1); pk > 0) primaryKey.emplace_back(pk, name);
    }
    std::sort(primaryKey.begin(), primaryKey.end());
    if (withRowid) copy.keys.emplace_back("rowid");
    for (const auto& [position, name] : primaryKey) {
      if (!withRowid) copy.keys.push_back(name);
    }
    if (copy.keys.empty() || copy.columns.size() == (withRowid ? 1u : 0u)) return std::nullopt;
    return copy;
  }

  std::string select(const std::string& table, bool backwards) const {
    std::vector<std::string> order = keys;
    if (backwards) {
      for (std::string& key : order) key += " DESC";
    }
    return "SELECT " + joined(columns, ", ") + " FROM main." + quoted(table) + " NOT INDEXED ORDER BY " +
           joined(order, ", ");
  }

  std::string insert(const std::string& table) const {
    const std::vector<std::string> slots(columns.size(), "?");
    return "INSERT OR IGNORE INTO main." + quoted(table) + " (" + joined(columns, ", ") + ") VALUES (" +
           joined(slots, ", ") + ")";
  }
};

// Copies rows in the order of `select` until one cannot be read (false) or, going backwards,
// until a row that is copied already; `failed` says when the fresh database refused a row.
bool copyRows(sqlite3_stmt* select, sqlite3_stmt* insert, bool backwards, std::int64_t& copied, bool& failed) {
  const int count = sqlite3_column_count(select);
  for (;;) {
    const int step = sqlite3_step(select);
    if (step == SQLITE_DONE) return true;
    if (step != SQLITE_ROW) return false;
    sqlite3_reset(insert);
    for (int column = 0; column < count; ++column) sqlite3_bind_value(insert, column + 1, sqlite3_column_value(select, column));
    if (sqlite3_step(insert) != SQLITE_DONE) {
      failed = true;
      return false;
    }
    const int changes = sqlite3_changes(sqlite3_db_handle(insert));
    copied += changes;
    if (backwards && changes == 0) return true;
  }
}

bool present(const std::filesystem::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::string summary(const StoreSalvage::Report& report) {
  std::vector<std::string> tables;
  for (const StoreSalvage::Table& table : report.tables) {
    tables.push_back(table.name + " " + std::to_string(table.copied) + (table.copied == 1 ? " row" : " rows") +
                     (table.complete ? "" : " (some rows could not be read)"));
  }
  return (tables.empty() ? std::string("no table") : joined(tables, ", ")) +
         (report.schemaComplete ? "" : "; the list of tables could not be read to its end");
}

}  // namespace

bool StoreSalvage::Report::lostRowsOf(std::string_view table) const {
  const auto found = std::find_if(tables.begin(), tables.end(), [&](const Table& t) { return t.name == table; });
  return found == tables.end() ? !schemaComplete : !found->complete;
}

std::optional<StoreSalvage> StoreSalvage::copy(sqlite3* damaged, const std::filesystem::path& file) {
  const std::filesystem::path fresh =
      file.parent_path() / ("." + file.filename().string() + ".salvage-" + std::to_string(getpid()));
  for (const char* companion : {"", "-journal"}) std::filesystem::remove(fresh.string() + companion);
  StoreSalvage salvage(file, fresh);
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) return std::nullopt;
  salvage.device_ = status.st_dev;
  salvage.inode_ = status.st_ino;
  sqlite3* db = nullptr;
  sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const bool copied = db && salvage.copyTables(damaged, db);
  const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
  if (sqlite3_close(db) != SQLITE_OK || !copied) {
    Debug::LogError("Store: " + file.string() + " is damaged, and what can be read of it cannot be copied into " +
                    fresh.string() + " (" + why + ")");
    return std::nullopt;
  }
  return salvage;
}

// One transaction: the damaged file is read in one snapshot, and the copy is whole or absent.
bool StoreSalvage::copyTables(sqlite3* damaged, sqlite3* fresh) {
  if (sqlite3_exec(damaged, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(fresh, kFreshFile.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    return false;
  }
  std::vector<std::pair<std::string, std::string>> described;
  const Statement schema =
      prepare(damaged, "SELECT name, sql FROM main.sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'");
  int step = schema ? sqlite3_step(schema.get()) : SQLITE_ERROR;
  for (; step == SQLITE_ROW; step = sqlite3_step(schema.get())) {
    described.emplace_back(columnText(schema.get(), 0), columnText(schema.get(), 1));
  }
  report_.schemaComplete = step == SQLITE_DONE;
  bool failed = false;
  for (const auto& [name, sql] : described) {
    Table& table = report_.tables.emplace_back(Table{name, 0, false});
    const std::optional<TableCopy> copy = TableCopy::of(damaged, name);
    if (!copy || !createTable(fresh, sql)) continue;
    const Statement insert = prepare(fresh, copy->insert(name));
    const Statement forwards = prepare(damaged, copy->select(name, false));
    if (!insert || !forwards) continue;
    table.complete = copyRows(forwards.get(), insert.get(), false, table.copied, failed);
    if (!table.complete && !failed) {
      if (const Statement backwards = prepare(damaged, copy->select(name, true))) {
        copyRows(backwards.get(), insert.get(), true, table.copied, failed);
      }
    }
    if (failed) break;
  }
  sqlite3_exec(damaged, "ROLLBACK", nullptr, nullptr, nullptr);
  return !failed && sqlite3_exec(fresh, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

StoreSalvage::StoreSalvage(StoreSalvage&& other) noexcept
    : file_(std::move(other.file_)),
      fresh_(std::exchange(other.fresh_, {})),
      device_(other.device_),
      inode_(other.inode_),
      report_(std::move(other.report_)) {}

StoreSalvage::~StoreSalvage() {
  if (fresh_.empty()) return;
  std::error_code ignored;
  for (const char* companion : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(fresh_.string() + companion, ignored);
}

std::filesystem::path StoreSalvage::damagedName() const {
  const std::string stamp = file_.string() + ".damaged-" + utcFileStamp();
  std::filesystem::path name = stamp;
  for (int n = 2; present(name); ++n) name = stamp + "-" + std::to_string(n);
  return name;
}

// The damaged file keeps its name until the copy takes it, so that a run killed on the way
// leaves a store (damaged, salvaged again at the next start) rather than none.
bool StoreSalvage::replaceDamagedFile() {
  const auto giveUp = [&](const std::string& why) {
    Debug::LogError("Store: " + file_.string() + " is damaged, and the copy of what can be read of it cannot take its "
                    "place (" + why + "); the damaged file stays where it is");
    return false;
  };
  struct stat status {};
  if (stat(file_.c_str(), &status) != 0 || status.st_dev != device_ || status.st_ino != inode_) {
    return giveUp("another file has taken its place meanwhile");
  }
  const std::filesystem::path damaged = damagedName();
  if (link(file_.c_str(), damaged.c_str()) != 0) return giveUp(std::string("link: ") + std::strerror(errno));
  // A log left beside the name would be read as the copy's own, so the damaged file's go with it.
  std::vector<std::string> moved;
  const auto putBack = [&](const std::string& why) {
    for (const std::string& back : moved) rename((damaged.string() + back).c_str(), (file_.string() + back).c_str());
    unlink(damaged.c_str());
    return giveUp(why);
  };
  for (const char* companion : kCompanions) {
    const std::string from = file_.string() + companion;
    if (!present(from)) continue;
    if (rename(from.c_str(), (damaged.string() + companion).c_str()) != 0) {
      return putBack("rename " + from + ": " + std::strerror(errno));
    }
    moved.emplace_back(companion);
  }
  if (rename(fresh_.c_str(), file_.c_str()) != 0) return putBack(std::string("rename: ") + std::strerror(errno));
  syncFolder(file_.parent_path());
  fresh_.clear();
  report_.damagedFile = damaged;
  Debug::Log("Store: " + file_.string() + " was damaged; what could be read of it is copied into a fresh " +
                    file_.filename().string() + " (" + summary(report_) + "), and the damaged file is kept as " +
                    damaged.string());
  return true;
}

}  // namespace engine
