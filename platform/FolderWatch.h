#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

namespace platform {

// Lets a thread sleep until entries arrive in a folder that another process writes into (a
// file created, moved in, or written and closed), rather than looking on a clock: inotify on
// Linux. The folder may be made after the watch begins, or removed and made again: its parent
// is watched for it. One thread waits; any thread may wake it. Where the folder cannot be
// watched (no inotify on this system, or none left to the user), polls() is true and a wait
// ends after its fallback time, for the caller to look. Without a folder, a wait lasts until
// wake(). In the browser (FolderWatch.web.cpp) no other program writes into the page's
// files: a wait there lasts until wake().
class FolderWatch {
 public:
  explicit FolderWatch(std::optional<std::filesystem::path> folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool polls() const;
  // Returns once something may have arrived in the folder, wake() has been called (since the
  // previous wait returned, or meanwhile), or, when polling, `fallback` has passed.
  void wait(std::chrono::milliseconds fallback);
  void wake();

 private:
  struct Signals;  // what the build waits on

  std::optional<std::filesystem::path> folder_;
  std::unique_ptr<Signals> signals_;
};

}  // namespace platform
