#include "platform/FolderWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/log/Debug.h"

namespace platform {

namespace {

constexpr std::uint32_t kFolderChanges = IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ONLYDIR | IN_DONT_FOLLOW;
// In the parent: the folder made or moved in.
constexpr std::uint32_t kParentChanges = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;

}  // namespace

FolderWatch::FolderWatch(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {
  wakeSignal_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (!folder_) return;
  changes_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (changes_ >= 0) parentWatch_ = ::inotify_add_watch(changes_, folder_->parent_path().c_str(), kParentChanges);
  if (changes_ < 0 || parentWatch_ < 0) {
    const std::string why = std::strerror(errno);
    if (changes_ >= 0) ::close(changes_);
    changes_ = -1;
    engine::Debug::LogWarning("FolderWatch: " + folder_->string() + " cannot be watched (" + why +
                              "); it is looked into from time to time instead");
    return;
  }
  watchFolder();
}

FolderWatch::~FolderWatch() {
  if (changes_ >= 0) ::close(changes_);
  if (wakeSignal_ >= 0) ::close(wakeSignal_);
}

bool FolderWatch::polls() const { return folder_ && changes_ < 0; }

void FolderWatch::watchFolder() { folderWatch_ = ::inotify_add_watch(changes_, folder_->c_str(), kFolderChanges); }

void FolderWatch::wait(std::chrono::milliseconds fallback) {
  // Without a wake signal, even a watch needs its fallback to see wake() in time.
  const bool timed = polls() || wakeSignal_ < 0;
  for (;;) {
    std::array<pollfd, 2> sources{pollfd{wakeSignal_, POLLIN, 0}, pollfd{changes_, POLLIN, 0}};
    if (::poll(sources.data(), sources.size(), timed ? static_cast<int>(fallback.count()) : -1) <= 0) return;
    if (sources[0].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t read = ::read(wakeSignal_, &count, sizeof count);
      return;
    }
    if (readChanges() || timed) return;
  }
}

void FolderWatch::wake() {
  const std::uint64_t one = 1;
  if (wakeSignal_ >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(wakeSignal_, &one, sizeof one);
  }
}

// Reads the changes waiting; whether any concerns the folder (the parent's other entries do
// not). The watch of a folder that has gone ends (IN_IGNORED); a folder made again under the
// same name is watched again.
bool FolderWatch::readChanges() {
  alignas(inotify_event) std::array<char, 4096> buffer;
  bool inFolder = false;
  bool folderMade = false;
  for (;;) {
    const ssize_t length = ::read(changes_, buffer.data(), buffer.size());
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      const auto* change = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      if (change->wd == folderWatch_) {
        inFolder = true;
        if (change->mask & IN_IGNORED) folderWatch_ = -1;
      }
      if (change->wd == parentWatch_ && change->len > 0 && folder_->filename() == change->name) folderMade = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + change->len);
    }
  }
  if (folderMade || folderWatch_ < 0) watchFolder();
  return inFolder || folderMade;
}

}  // namespace platform
