/*
 * Turns a failed SQLite call into a StoreFailure: causeOf picks the cause from two error numbers,
 * and fromSqlite words a sentence to suit it.
 */
#include "engine/prefs/StoreFailure.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace engine {

StoreFailure::Cause StoreFailure::causeOf(int extendedCode, int systemError) {
  // The system error goes first because it is more exact: a full disk can reach SQLite as a plain
  // I/O error, which alone would give Failed.
  if (systemError == ENOSPC || systemError == EDQUOT) return Cause::DiskFull;
  if (systemError == EROFS || systemError == EACCES || systemError == EPERM) return Cause::ReadOnly;
  // The low byte of an extended code is its primary code: SQLITE_READONLY_DIRECTORY, 1544 or
  // 0x608, gives 8, SQLITE_READONLY.
  switch (extendedCode & 0xFF) {
    case SQLITE_FULL: return Cause::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM: return Cause::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return Cause::Damaged;
    default: return Cause::Failed;
  }
}

StoreFailure StoreFailure::fromSqlite(int extendedCode, int systemError, std::string_view sqliteMessage,
                                      const std::filesystem::path& file) {
  std::string detail(sqliteMessage);
  if (systemError != 0) detail += std::string("; ") + std::strerror(systemError);
  const Cause cause = causeOf(extendedCode, systemError);
  switch (cause) {
    case Cause::DiskFull: return {cause, "the disk holding " + file.string() + " is full (" + detail + ")"};
    case Cause::ReadOnly: return {cause, file.string() + " cannot be written (" + detail + ")"};
    case Cause::Damaged: return {cause, file.string() + " is damaged (" + detail + ")"};
    default: return {cause, file.string() + " failed (" + detail + ")"};
  }
}

}  // namespace engine
