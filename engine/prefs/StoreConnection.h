#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/prefs/StoreFailure.h"
#include "engine/prefs/StoreSalvage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StorePath;
class StoreTables;

// One SQLite connection to a store file (or to memory) for one store's tables (StoreTables).
//
// Opening checks what it finds before it changes anything: the path as the operating system
// resolves it (StorePath), then the file. A file that is not a database, or whose tables have
// another shape than the store's, is not opened; a file with damaged pages, or one that cannot
// be written, opens for reading only. Only a sound file gets the tables it lacks and the
// write-ahead log (which changes the file's header). A file found damaged when it is opened
// for writing is salvaged (StoreSalvage) while no other connection of the process has it open:
// the connection is then to the copy that has taken the file's place.
class StoreConnection {
 public:
  enum class Access { ReadWrite, ReadOnly };

  // The page size of the store files. A commit writes every page it changes whole, and the
  // rows it changes are spread over the file (the keys of the preference store are hashes),
  // so small pages keep a commit close to the bytes it changes. A file made with other pages
  // gets these when it is opened for writing (resizePages).
  static constexpr int kPageBytes = 512;

  // A prepared statement, reset and unbound for each use.
  class Statement {
   public:
    explicit Statement(sqlite3_stmt* handle = nullptr) : handle_(handle) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return handle_ != nullptr; }
    sqlite3_stmt* fresh() const;
    void reset(sqlite3_stmt* handle);

   private:
    sqlite3_stmt* handle_;
  };

  // What opening a store file gave.
  struct Opened {
    std::unique_ptr<StoreConnection> connection;  // null: nothing of the file can be read
    std::optional<StoreFailure> refusal;          // why no change may be written to the file
    std::optional<StoreSalvage::Report> salvaged = std::nullopt;  // the damaged file has been salvaged
  };

  // The store in `file`, with `tables` prepared on the connection. ReadWrite creates the file
  // in an existing folder; a file that cannot be written, cannot be opened for writing (a full
  // disk) or is damaged is opened for reading only, with the refusal saying why. ReadOnly changes neither the file nor its folder (a
  // read-only folder is fine) and always has a refusal; a missing file is not opened.
  static Opened openFile(const std::filesystem::path& file, StoreTables& tables, Access access);
  static std::unique_ptr<StoreConnection> memory(StoreTables& tables);

  ~StoreConnection();
  StoreConnection(const StoreConnection&) = delete;
  StoreConnection& operator=(const StoreConnection&) = delete;

  // The failure of the connection's latest SQLite call.
  StoreFailure lastFailure() const;
  bool execute(const char* sql) const;
  // Ends a transaction that failed half way; nothing of it is kept.
  void rollback() const;
  bool hasTable(const char* name) const;
  // Prepares each statement in turn; false at the first that does not fit the file's tables.
  bool prepareEach(std::initializer_list<std::pair<Statement*, const char*>> statements);

 private:
  // `file` is what SQLite opened.
  StoreConnection(sqlite3* db, std::filesystem::path file, std::filesystem::path shownAs);

  // `file` is opened, `shownAs` names it in failures. Null, with `failure` set, when the file
  // cannot be used at all.
  static std::unique_ptr<StoreConnection> open(const std::filesystem::path& file, const std::filesystem::path& shownAs,
                                               Access access, StoreTables& tables, std::optional<StoreFailure>& failure);
  // The file for reading only; `why` is the refusal unless the file turns out damaged.
  static Opened openForReading(const StorePath& path, StoreTables& tables, const StoreFailure& why);
  // The file for reading only after opening it for writing failed for `why`.
  static Opened readWhatCanBe(const StorePath& path, StoreTables& tables, const StoreFailure& why);
  // The connection to the salvaged copy of the damaged file open on `damaged`, or `damaged`
  // itself when the file cannot be salvaged.
  static std::unique_ptr<StoreConnection> salvaged(std::unique_ptr<StoreConnection> damaged);
  static sqlite3* openHandle(const std::filesystem::path& file, Access access, bool immutable);
  bool readable() const;
  void checkIntegrity();
  void limitPageCache(int pages) const;
  int pageBytes() const;
  void resizePages();
  bool prepareTables(Access access, StoreTables& tables, std::optional<StoreFailure>& failure);
  sqlite3_stmt* prepare(const char* sql) const;

  sqlite3* db_;
  std::filesystem::path file_;
  std::filesystem::path shownAs_;
  std::optional<StoreSalvage::Report> salvaged_;
  std::optional<StoreFailure> damage_;  // pages that failed the integrity check: nothing may be written
  std::string misfit_;                  // why the latest statement did not fit the file's tables
};

}  // namespace engine
