#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

// What can be read of a damaged store file, copied into a fresh database that then takes the
// file's place; the damaged file is kept beside it, under its name followed by ".damaged-" and
// the UTC time ("ripen.db.damaged-20261224T114000Z"), with its write-ahead log if it has one.
//
// Every table of the file is copied, every row that can be read: a table is read from its
// first row on, and where a damaged page stops that, from its last row back. Only the tables
// are copied; each store makes its indexes again when it opens the file.
class StoreSalvage {
 public:
  struct Table {
    std::string name;
    std::int64_t copied = 0;  // rows
    bool complete = true;     // false: some rows could not be read
  };
  struct Report {
    std::filesystem::path damagedFile;  // where the damaged file is kept
    std::vector<Table> tables;
    bool schemaComplete = true;  // false: tables may be missing whose description could not be read
    // Whether rows of `table` may be lost: an incomplete table, or one that may be missing.
    bool lostRowsOf(std::string_view table) const;
  };

  // Copies what can be read of the store file `file`, open (and found damaged) on `damaged`,
  // into a fresh database beside it; nullopt, logged, when the copy cannot be made.
  static std::optional<StoreSalvage> copy(sqlite3* damaged, const std::filesystem::path& file);

  ~StoreSalvage();
  StoreSalvage(StoreSalvage&& other) noexcept;
  StoreSalvage& operator=(StoreSalvage&&) = delete;
  StoreSalvage(const StoreSalvage&) = delete;
  StoreSalvage& operator=(const StoreSalvage&) = delete;

  // Puts the copy in the place of the file, once no connection of this process has the damaged
  // file open (its write-ahead log goes with it). False, logged, when that cannot be done: the
  // damaged file then stays where it is, and the copy is removed.
  bool replaceDamagedFile();
  const Report& report() const { return report_; }

 private:
  StoreSalvage(std::filesystem::path file, std::filesystem::path fresh) : file_(std::move(file)), fresh_(std::move(fresh)) {}
  bool copyTables(sqlite3* damaged, sqlite3* fresh);
  std::filesystem::path damagedName() const;

  std::filesystem::path file_;
  std::filesystem::path fresh_;  // empty once it has taken the file's place
  dev_t device_ = 0;             // the damaged file, so that a file put in its place is never moved
  ino_t inode_ = 0;
  Report report_;
};

}  // namespace engine
