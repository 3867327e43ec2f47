#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log/Debug.h"

namespace platform {

namespace {

void warnUnlocked(const std::filesystem::path& file, int cause) {
  engine::Debug::LogWarning("DataFolderLock: cannot lock " + file.string() + " (" + std::strerror(cause) +
                            "); a second game on this data folder is not kept out");
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const DataFolder& folder, std::string& error) {
  const std::filesystem::path file = folder.path() / kFileName;
  // Read-only is enough for flock, so a lock file that cannot be written still serves; a FIFO
  // put in its place does not hold the game up.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) {
    warnUnlocked(file, errno);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
  const int cause = errno;
  ::close(fd);
  if (cause == EWOULDBLOCK) {
    error = "the data folder " + folder.path().string() +
            " is in use by another game; close that game first, or play on another folder with --data-dir DIR";
    return nullptr;
  }
  warnUnlocked(file, cause);
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
