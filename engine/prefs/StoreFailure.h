#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Why the values of a preference store are not kept on disk, as one sentence that names the
// file and the cause ("/home/me/ripen.db is damaged (database disk image is malformed)").
class StoreFailure {
 public:
  enum class Cause {
    Unreachable,  // no store file can be at the path: a file in place of a folder, or the reverse
    Damaged,      // not a database, or a database with damaged pages
    NotAStore,    // a database whose tables have another shape than the store's
    ReadOnly,     // the file or its folder cannot be written
    DiskFull,
    Failed,       // any other failure of the file system or of SQLite
  };

  StoreFailure(Cause cause, std::string message) : cause_(cause), message_(std::move(message)) {}

  // A failed SQLite call on `file`, by SQLite's extended result code and the system's error
  // number (0 when there is none).
  static StoreFailure fromSqlite(int extendedCode, int systemError, std::string_view sqliteMessage,
                                 const std::filesystem::path& file);
  static Cause causeOf(int extendedCode, int systemError);

  Cause cause() const { return cause_; }
  const std::string& message() const { return message_; }

 private:
  Cause cause_;
  std::string message_;
};

}  // namespace engine
