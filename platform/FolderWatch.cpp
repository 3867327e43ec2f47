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

struct FolderWatch::Signals {
  void watchFolder(const std::filesystem::path& folder);
  bool readChanges(const std::filesystem::path& folder);

  int changes = -1;       // the inotify descriptor
  int parentWatch = -1;   // its watch of the folder's parent
  int folderWatch = -1;   // its watch of the folder, while the folder is there
  int wakeSignal = -1;    // an eventfd
};

FolderWatch::FolderWatch(std::optional<std::filesystem::path> folder)
    : folder_(std::move(folder)), signals_(std::make_unique<Signals>()) {
  Signals& s = *signals_;
  s.wakeSignal = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (!folder_) return;
  s.changes = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (s.changes >= 0) s.parentWatch = ::inotify_add_watch(s.changes, folder_->parent_path().c_str(), kParentChanges);
  if (s.changes < 0 || s.parentWatch < 0) {
    const std::string why = std::strerror(errno);
    if (s.changes >= 0) ::close(s.changes);
    s.changes = -1;
    engine::Debug::LogWarning("FolderWatch: " + folder_->string() + " cannot be watched (" + why +
                              "); it is looked into from time to time instead");
    return;
  }
  s.watchFolder(*folder_);
}

FolderWatch::~FolderWatch() {
  if (signals_->changes >= 0) ::close(signals_->changes);
  if (signals_->wakeSignal >= 0) ::close(signals_->wakeSignal);
}

bool FolderWatch::polls() const { return folder_ && signals_->changes < 0; }

void FolderWatch::Signals::watchFolder(const std::filesystem::path& folder) {
  folderWatch = ::inotify_add_watch(changes, folder.c_str(), kFolderChanges);
}

void FolderWatch::wait(std::chrono::milliseconds fallback) {
  Signals& s = *signals_;
  // Without a wake signal, even a watch needs its fallback to see wake() in time.
  const bool timed = polls() || s.wakeSignal < 0;
  for (;;) {
    std::array<pollfd, 2> sources{pollfd{s.wakeSignal, POLLIN, 0}, pollfd{s.changes, POLLIN, 0}};
    if (::poll(sources.data(), sources.size(), timed ? static_cast<int>(fallback.count()) : -1) <= 0) return;
    if (sources[0].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t read = ::read(s.wakeSignal, &count, sizeof count);
      return;
    }
    if (s.readChanges(*folder_) || timed) return;
  }
}

void FolderWatch::wake() {
  const std::uint64_t one = 1;
  if (signals_->wakeSignal >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(signals_->wakeSignal, &one, sizeof one);
  }
}

// Reads the changes waiting; whether any concerns the folder (the parent's other entries do
// not). The watch of a folder that has gone ends (IN_IGNORED); a folder made again under the
// same name is watched again.
bool FolderWatch::Signals::readChanges(const std::filesystem::path& folder) {
  alignas(inotify_event) std::array<char, 4096> buffer;
  bool inFolder = false;
  bool folderMade = false;
  for (;;) {
    const ssize_t length = ::read(changes, buffer.data(), buffer.size());
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      const auto* change = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      if (change->wd == folderWatch) {
        inFolder = true;
        if (change->mask & IN_IGNORED) folderWatch = -1;
      }
      if (change->wd == parentWatch && change->len > 0 && folder.filename() == change->name) folderMade = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + change->len);
    }
  }
  if (folderMade || folderWatch < 0) watchFolder(folder);
  return inFolder || folderMade;
}

}  // namespace platform
