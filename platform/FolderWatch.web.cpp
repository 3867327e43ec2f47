#include "platform/FolderWatch.h"

#include <condition_variable>
#include <mutex>

// The browser's FolderWatch: the page's files are the page's own, and nothing but the game
// writes into them, so there is nothing to watch; a wait lasts until wake().
namespace platform {

struct FolderWatch::Signals {
  std::mutex mutex;
  std::condition_variable woken;
  bool pending = false;
};

FolderWatch::FolderWatch(std::optional<std::filesystem::path> folder)
    : folder_(std::move(folder)), signals_(std::make_unique<Signals>()) {}

FolderWatch::~FolderWatch() = default;

bool FolderWatch::polls() const { return false; }

void FolderWatch::wait(std::chrono::milliseconds) {
  std::unique_lock lock(signals_->mutex);
  signals_->woken.wait(lock, [this] { return signals_->pending; });
  signals_->pending = false;
}

void FolderWatch::wake() {
  {
    std::lock_guard lock(signals_->mutex);
    signals_->pending = true;
  }
  signals_->woken.notify_one();
}

}  // namespace platform
