#pragma once

#include <sqlite3.h>

#include <cerrno>

// While it lives, SQLite's default file layer behaves as on a full disk: reading works, and so
// does writing within what a file already holds, but nothing can grow (a write past the end, a
// longer file, a new page of the write-ahead log's shared memory) and the system's error is
// ENOSPC. Files may still be created, as on a disk that has inodes left.
class FullDiskVfs {
 public:
  FullDiskVfs() : real_(sqlite3_vfs_find(nullptr)) {
    vfs_ = *real_;
    vfs_.zName = "full-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &FullDiskVfs::open;
    vfs_.xGetLastError = [](sqlite3_vfs*, int, char*) { return ENOSPC; };
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FullDiskVfs() {
    sqlite3_vfs_register(real_, 1);
    sqlite3_vfs_unregister(&vfs_);
  }
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

 private:
  // Our file, with the real one right after it in the same allocation.
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };

  static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
  static const sqlite3_io_methods* methods(sqlite3_file* file) { return real(file)->pMethods; }

  static int full() {
    errno = ENOSPC;
    return SQLITE_FULL;
  }

  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
    auto* ours = reinterpret_cast<File*>(file);
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    const int result = self->real_->xOpen(self->real_, name, ours->real, flags, outFlags);
    ours->base.pMethods = ours->real->pMethods ? &kMethods : nullptr;
    return result;
  }

  static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    sqlite3_int64 size = 0;
    if (methods(file)->xFileSize(real(file), &size) != SQLITE_OK || offset + amount > size) return full();
    return methods(file)->xWrite(real(file), data, amount, offset);
  }

  static int truncate(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_int64 now = 0;
    if (methods(file)->xFileSize(real(file), &now) != SQLITE_OK || size > now) return full();
    return methods(file)->xTruncate(real(file), size);
  }

  // A region of the shared memory that is not there yet cannot be made.
  static int shmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    const int result = methods(file)->xShmMap(real(file), region, size, 0, memory);
    if (result == SQLITE_OK && !*memory && extend) {
      errno = ENOSPC;
      return SQLITE_IOERR_SHMSIZE;
    }
    return result;
  }

  static constexpr sqlite3_io_methods kMethods = {
      2,
      [](sqlite3_file* f) { return methods(f)->xClose(real(f)); },
      [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return methods(f)->xRead(real(f), data, amount, offset);
      },
      &FullDiskVfs::write,
      &FullDiskVfs::truncate,
      [](sqlite3_file* f, int flags) { return methods(f)->xSync(real(f), flags); },
      [](sqlite3_file* f, sqlite3_int64* size) { return methods(f)->xFileSize(real(f), size); },
      [](sqlite3_file* f, int lock) { return methods(f)->xLock(real(f), lock); },
      [](sqlite3_file* f, int lock) { return methods(f)->xUnlock(real(f), lock); },
      [](sqlite3_file* f, int* out) { return methods(f)->xCheckReservedLock(real(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return methods(f)->xFileControl(real(f), op, arg); },
      [](sqlite3_file* f) { return methods(f)->xSectorSize(real(f)); },
      [](sqlite3_file* f) { return methods(f)->xDeviceCharacteristics(real(f)); },
      &FullDiskVfs::shmMap,
      [](sqlite3_file* f, int offset, int n, int flags) { return methods(f)->xShmLock(real(f), offset, n, flags); },
      [](sqlite3_file* f) { methods(f)->xShmBarrier(real(f)); },
      [](sqlite3_file* f, int deleteFlag) { return methods(f)->xShmUnmap(real(f), deleteFlag); },
      nullptr,
      nullptr,
  };

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_{};
};
