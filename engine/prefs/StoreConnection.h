#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/prefs/StoreFailure.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One SQLite connection to a preference store file (or to memory) with the store's prepared
// statements: the table "prefs" (key, value) and the table "quarantine" of values kept aside
// before they were replaced.
//
// Opening checks what it finds before it changes anything: a file that is not a database, or
// whose prefs table has another shape, is not opened; a file with damaged pages opens for
// reading only, with damage() set. Only a sound file gets the tables it lacks and the
// write-ahead log (which changes the file's header).
class StoreConnection {
 public:
  enum class Access { ReadWrite, ReadOnly };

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

  // `file` is opened, `shownAs` names it in failures. Null, with `failure` set, when the file
  // cannot be used at all.
  static std::unique_ptr<StoreConnection> open(const std::filesystem::path& file, const std::filesystem::path& shownAs,
                                               Access access, std::optional<StoreFailure>& failure);
  static std::unique_ptr<StoreConnection> memory();

  ~StoreConnection();
  StoreConnection(const StoreConnection&) = delete;
  StoreConnection& operator=(const StoreConnection&) = delete;

  sqlite3* db() const { return db_; }
  // Pages that failed the integrity check: nothing may be written.
  const std::optional<StoreFailure>& damage() const { return damage_; }
  // The failure of the connection's latest SQLite call.
  StoreFailure lastFailure() const;
  bool execute(const char* sql) const;

  // Null when the file has no such table (reading) or the access forbids writing.
  Statement select;
  Statement upsert;
  Statement erase;
  Statement eraseAll;
  Statement keepAside;
  Statement pruneKept;
  Statement listKept;

 private:
  StoreConnection(sqlite3* db, std::filesystem::path shownAs) : db_(db), shownAs_(std::move(shownAs)) {}

  static sqlite3* openHandle(const std::filesystem::path& file, Access access, bool immutable);
  bool readable() const;
  bool hasTable(const char* name) const;
  void checkIntegrity();
  bool prepareReading(std::optional<StoreFailure>& failure);
  bool prepareWriting(std::optional<StoreFailure>& failure);
  // Prepares each statement in turn; false at the first that does not fit the file's tables.
  bool prepareEach(std::initializer_list<std::pair<Statement*, const char*>> statements,
                   std::optional<StoreFailure>& failure);
  sqlite3_stmt* prepare(const char* sql) const;

  sqlite3* db_;
  std::filesystem::path shownAs_;
  std::optional<StoreFailure> damage_;
};

}  // namespace engine
