#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

// A small tmpfs on a fresh folder for the life of the object, to give a store a full disk or a
// read-only folder (permission bits do not stop root). The mount lives in a mount namespace of
// the test process's own, so nothing of it outlives the process. Where the machine allows no
// mounts, available() is false and why() says why: tests then skip.
class ScratchMount {
 public:
  explicit ScratchMount(std::size_t bytes) {
    if (!privateNamespace()) return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why_ = std::string("mount tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~ScratchMount() {
    if (mounted_) umount2(folder_.path().c_str(), MNT_DETACH);
  }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool available() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

  bool setReadOnly(bool readOnly) {
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return mount("tmpfs", folder_.path().c_str(), "tmpfs", flags, nullptr) == 0;
  }

  // Writes a file named `name` until the disk is full.
  void fill(const std::string& name) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    const std::vector<char> block(4096, 'f');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
  }

 private:
  bool privateNamespace() {
    static const std::string failure = [] {
      if (unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
      if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("private mounts: ") + std::strerror(errno);
      }
      return std::string();
    }();
    why_ = failure;
    return failure.empty();
  }

  TempFolder folder_;
  bool mounted_ = false;
  std::string why_;
};
