#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value preference store: string keys with string or 32-bit integer values, kept in
// the table "prefs" of an SQLite file. Writes are buffered in memory (reads see them at once)
// and Save() commits all of them in one transaction; the file uses a write-ahead log with
// synchronous=NORMAL, so a process killed at any moment leaves the last committed state whole
// (a power loss may also drop the newest commits, never half of one).
//
// A file that cannot be opened, or that is not such a store, is left untouched: the store logs
// why and keeps its values in memory for the rest of the run. Safe to use from several threads.
class PreferenceStore {
 public:
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file);
  // A throw-away store (tests, bot simulations).
  static std::unique_ptr<PreferenceStore> inMemory();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool isInMemory() const { return inMemory_; }

  // The default when the key is absent or holds a value of the other kind. A value that cannot
  // be read (a damaged file) counts as absent, with a log line.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, std::int32_t value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Commits every buffered write; false, with a log line, when the commit failed (the writes
  // then stay buffered for the next Save).
  bool Save();

 private:
  using Value = std::variant<std::string, std::int32_t>;
  struct Statements;

  PreferenceStore(sqlite3* db, std::unique_ptr<Statements> statements, bool inMemory);
  static std::unique_ptr<PreferenceStore> connect(const std::string& location, bool inMemory, std::string& error);

  std::optional<Value> lookup(std::string_view key) const;
  std::optional<Value> stored(std::string_view key) const;
  bool commitPending(std::string& error);
  void rollback();

  mutable std::mutex mutex_;
  sqlite3* db_;
  std::unique_ptr<Statements> statements_;
  bool inMemory_;
  bool deleteAll_ = false;
  std::map<std::string, std::optional<Value>, std::less<>> pending_;  // nullopt: deleted
};

}  // namespace engine
