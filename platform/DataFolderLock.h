#pragma once

#include <memory>
#include <string>

#include "platform/DataFolder.h"

namespace platform {

// One game per data folder: an exclusive flock(2) on the file "ripen.lock" in the folder,
// held for the life of the object. The lock is on that file alone, never on ripen.db: SQLite
// keeps POSIX locks on ripen.db, and closing any descriptor of a file drops all of a process's
// POSIX locks on it. The system releases the lock when the process ends in any way, so a game
// that crashed or was killed never leaves the folder locked. Commands that only read the
// folder (inspect, analytics, notifications) and `ripen push` take no lock.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "ripen.lock";

  // The folder's lock; null, with `error` naming the folder, when another game holds it.
  // Where no lock can be taken (a lock file that cannot be made in a folder that cannot be
  // written, a file system without locks) a warning says so and the game goes ahead unlocked:
  // its stores cannot be written there either, or nothing could have kept a second game out.
  static std::unique_ptr<DataFolderLock> acquire(const DataFolder& folder, std::string& error);

  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}

  int fd_;  // -1 when no lock could be taken
};

}  // namespace platform
