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
#include <vector>

#include "engine/prefs/StoreConnection.h"
#include "engine/prefs/StoreFailure.h"

namespace engine {

class PrefsTables;

// The key-value preference store: string keys with string or 32-bit integer values, kept in
// the table "prefs" of an SQLite file. Writes are buffered in memory (reads see them at once)
// and Save() commits all of them in one transaction; the file uses a write-ahead log with
// synchronous=NORMAL, so a process killed at any moment leaves the last committed state whole
// (a power loss may also drop the newest commits, never half of one).
//
// Nothing stored is lost silently. A file that cannot be opened, is not such a store or has
// damaged pages that cannot be salvaged (StoreConnection), and a file or folder that cannot be
// written, is left untouched: the store says why in the log and in problem(), reads what it
// can, keeps its changes in memory and refuses every Save for the rest of the run. A value that turns out unreadable (a damaged
// page) refuses them from then on too, so that no fresh value overwrites it. A failed commit
// is reported by Save and problem(). A value that a reader cannot make sense of can be kept
// aside (KeepAside) before it is replaced. Safe to use from several threads.
class PreferenceStore {
 public:
  // A value kept aside in the table "quarantine": the stored key, the UTC time it was kept
  // ("2026-12-24T11:40:00Z"), why, and the stored value (an integer as its decimal text).
  struct KeptValue {
    std::string key;
    std::string keptAt;
    std::string reason;
    std::string value;
  };
  // Values kept aside per key; older ones go.
  static constexpr int kKeptPerKey = 5;

  // The store in `file`, created when absent.
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file);
  // The store in the existing `file`, for reading only; neither the file nor its folder is
  // changed, and a read-only folder is fine. Null, with `failure` set, when `file` cannot be
  // read as a store.
  static std::unique_ptr<PreferenceStore> openReadOnly(const std::filesystem::path& file,
                                                       std::optional<StoreFailure>& failure);
  // A throw-away store (tests, bot simulations).
  static std::unique_ptr<PreferenceStore> inMemory();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // True for a throw-away store and for a file that could not be opened at all.
  bool isInMemory() const { return inMemory_; }
  // The file as it was given, or ":memory:".
  const std::string& location() const { return location_; }
  // Why changes are not kept in the file: what refuses every Save for the rest of the run, or
  // else the cause of the latest failed commit (a successful Save clears it). Nullopt while
  // changes are kept.
  std::optional<StoreFailure> problem() const;
  // Set when the file was found damaged at the opening and what could be read of it was copied
  // into a fresh one that the store then uses (StoreSalvage).
  const std::optional<StoreSalvage::Report>& salvaged() const { return salvaged_; }

  // The default when the key is absent or holds a value of the other kind. A value that cannot
  // be read (a damaged file) counts as absent, with a log line.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, std::int32_t value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Keeps the value now under `key` aside with `reason`, in the next commit and before any
  // change of that commit replaces it; a value already kept for the key is not kept twice.
  void KeepAside(std::string_view key, std::string_view reason);
  // What the file keeps aside, oldest first.
  std::vector<KeptValue> keptAside() const;
  // Commits every buffered write; false when the commit failed (with a log line) or a problem
  // refuses it (logged when it was found). The writes then stay buffered for the next Save.
  bool Save();

 private:
  using Value = std::variant<std::string, std::int32_t>;
  struct Kept {
    std::string key;
    std::string reason;
    Value value;
  };

  PreferenceStore(std::unique_ptr<PrefsTables> tables, std::unique_ptr<StoreConnection> connection, std::string location,
                  bool inMemory);
  // A store in memory standing in for `file`, which cannot be used for `why`.
  static std::unique_ptr<PreferenceStore> unavailable(const std::filesystem::path& file, const StoreFailure& why);
  // The store on the opened `file`, refusing every Save when the opening says so.
  static std::unique_ptr<PreferenceStore> opened(const std::filesystem::path& file, std::unique_ptr<PrefsTables> tables,
                                                 StoreConnection::Opened opened);

  void refuseWrites(const StoreFailure& why) const;
  std::optional<Value> lookup(std::string_view key) const;
  std::optional<Value> stored(std::string_view key) const;
  std::optional<StoreFailure> commitPending();
  bool commitKept();

  mutable std::mutex mutex_;
  std::unique_ptr<StoreConnection> connection_;
  std::unique_ptr<PrefsTables> tables_;  // its statements go before the connection closes
  std::string location_;
  bool inMemory_;
  mutable std::optional<StoreFailure> problem_;
  mutable bool refused_ = false;  // problem_ refuses every Save for the rest of the run
  std::optional<StoreSalvage::Report> salvaged_;
  bool deleteAll_ = false;
  std::map<std::string, std::optional<Value>, std::less<>> pending_;  // nullopt: deleted
  std::vector<Kept> kept_;
};

}  // namespace engine
