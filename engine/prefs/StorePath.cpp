/*
 * Finds out what a store path leads to without changing anything on disk. examine runs up to three
 * steps in a fixed order: the folder, then the file, then write access. Each step needs what the
 * one before it stored, above all resolved_, and a missing folder or a problem ends the run. What
 * was learnt stays in the returned StorePath.
 */
#include "engine/prefs/StorePath.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

using Cause = StoreFailure::Cause;

// The length is given because the header's 16th byte is a zero, at which a view made from the bare
// literal would stop.
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

// A file of any length that does not begin with SQLite's header. An empty file is a database
// that SQLite has created but not written yet.
bool isNotADatabase(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<char, kSqliteHeader.size()> header{};
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  const auto length = static_cast<std::size_t>(in.gcount());
  // A file of 5 bytes is compared as a 5-byte view and so differs from the 16-byte header. Length
  // 0 passes, which also covers a file that could not be opened for reading.
  return length > 0 && std::string_view(header.data(), length) != kSqliteHeader;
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
