#include "engine/prefs/StorePath.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

namespace {

using Cause = StoreFailure::Cause;

// The length is given because the header's 16th byte is a zero, at which a view made from the bare
// literal would stop.
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

// A file of any length that does not begin with SQLite's header. An empty file is a database
// that SQLite has created but not written yet.
//
// The header is read through SQLite's own file layer: POSIX locks belong to the process, and
// closing any descriptor of a file drops all the locks the process holds on it, so a stream of
// our own would take the locks of the connections open on the file (and another program could
// then delete their write-ahead log). SQLite's layer keeps such a descriptor open until the
// process's last lock on the file has gone.
bool isNotADatabase(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t length = std::filesystem::file_size(file, error);  // SQLite's layer counts one byte as none
  if (error || length == 0) return false;
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  const std::unique_ptr<char, void (*)(char*)> name(
      const_cast<char*>(sqlite3_create_filename(file.c_str(), "", "", 0, nullptr)),
      [](char* created) { sqlite3_free_filename(created); });
  std::vector<std::max_align_t> storage(static_cast<std::size_t>(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
  auto* handle = reinterpret_cast<sqlite3_file*>(storage.data());
  int opened = 0;
  std::array<char, kSqliteHeader.size()> header{};
  const bool read = vfs->xOpen(vfs, name.get(), handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &opened) == SQLITE_OK &&
                    handle->pMethods->xRead(handle, header.data(), static_cast<int>(header.size()), 0) != SQLITE_IOERR_READ;
  if (handle->pMethods) handle->pMethods->xClose(handle);
  if (!read) return false;  // SQLite's opening says what is wrong with the file
  const auto size = std::min(static_cast<std::size_t>(length), header.size());
  return std::string_view(header.data(), size) != kSqliteHeader;
}

std::optional<StoreFailure> unwritable(const std::filesystem::path& path, const std::string& what) {
  if (access(path.c_str(), W_OK) == 0) return std::nullopt;
  return StoreFailure(Cause::ReadOnly, what + " is read-only (" + std::strerror(errno) + ")");
}

}  // namespace

StorePath StorePath::examine(const std::filesystem::path& file) {
  StorePath path(file);
  // A bare "ripen.db" has no parent path, so its folder is the working directory.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  path.examineFolder(folder);
  if (path.folderExists_ && !path.problem_) path.examineFile();
  if (path.folderExists_ && !path.problem_) path.examineAccess(folder);
  return path;
}

void StorePath::examineFolder(const std::filesystem::path& folder) {
  std::error_code error;
  const auto status = std::filesystem::status(folder, error);
  // Tested before not_found, because status() can report this error with that same file type, and
  // the path would then pass for a folder that is merely missing.
  if (error == std::errc::not_a_directory) {
    problem_ = StoreFailure(Cause::Unreachable,
                            folder.string() + " cannot be reached: a part of the path is a file, not a folder");
    return;
  }
  // A missing folder is no problem: folderExists_ just stays false. It also sets `error`, so this
  // must come before the general test below.
  if (status.type() == std::filesystem::file_type::not_found) return;
  if (error) {
    problem_ = StoreFailure(Cause::Unreachable, folder.string() + " cannot be reached (" + error.message() + ")");
    return;
  }
  if (status.type() != std::filesystem::file_type::directory) {
    problem_ = StoreFailure(Cause::Unreachable, folder.string() + " is a file, not a folder");
    return;
  }
  folderExists_ = true;
  // Only the folder is made canonical, since that needs an existing path and the file may not
  // exist yet. If /home/me/link points to /data/x, then /home/me/link/../ripen.db becomes
  // /data/ripen.db.
  resolved_ = std::filesystem::canonical(folder, error) / asked_.filename();
  if (error) problem_ = StoreFailure(Cause::Unreachable, folder.string() + " cannot be reached (" + error.message() + ")");
}

void StorePath::examineFile() {
  std::error_code error;
  const auto status = std::filesystem::status(resolved_, error);
  // A missing file is no problem either and leaves fileExists_ false.
  if (status.type() == std::filesystem::file_type::not_found && error != std::errc::not_a_directory) return;
  if (error) {
    problem_ = StoreFailure(Cause::Unreachable, asked_.string() + " cannot be reached (" + error.message() + ")");
  } else if (status.type() == std::filesystem::file_type::directory) {
    problem_ = StoreFailure(Cause::Unreachable, asked_.string() + " is a folder, not a store file");
  } else if (status.type() != std::filesystem::file_type::regular) {
    problem_ = StoreFailure(Cause::Unreachable, asked_.string() + " is not a regular file");
  } else if (isNotADatabase(resolved_)) {
    problem_ = StoreFailure(Cause::Damaged, asked_.string() + " is damaged (it is not a database)");
  } else {
    fileExists_ = true;
  }
}

// The write-ahead log is a file beside the store, so the folder must be writable as well.
void StorePath::examineAccess(const std::filesystem::path& folder) {
  if (fileExists_) readOnly_ = unwritable(resolved_, asked_.string());
  // The folder is blamed only when the file is writable or does not exist, so the file's own
  // reason wins.
  if (!readOnly_) readOnly_ = unwritable(resolved_.parent_path(), "the folder " + folder.string());
}

}  // namespace engine
