#include "platform/LocalNotifications.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/log/Debug.h"
#include "platform/DataFile.h"
#include "platform/LocalClock.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// A file apart from the reminders, because replaceFile renames a new file over them: a lock on the
// old one would not exclude a process that opens the new one.
constexpr const char* kLockName = ".reminders.lock";
// In seconds, like the due times it is compared with.
constexpr std::int64_t kLongestWait = 60;

// Holds an exclusive lock on the lock file beside the reminders while it lives; without a lock
// file (a folder that cannot be written) it holds nothing and the change goes ahead.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// A whole number of the JSON text that T holds exactly.
template <typename T>
T whole(const Json& number) {
  // Unsigned and signed numbers are compared in their own type, so that no conversion wraps before
  // the check. An id of 3000000000 is above the 32-bit maximum of 2147483647 and is refused, while
  // the same number is a valid 64-bit due time.
  const bool inRange = number.is_number_unsigned()
                           ? number.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                           : number.get<std::int64_t>() >= std::numeric_limits<T>::min() &&
                                 number.get<std::int64_t>() <= std::numeric_limits<T>::max();
  if (!inRange) throw std::invalid_argument("a number is out of range");
  return static_cast<T>(number.get<std::int64_t>());
}

// Strict on purpose of the caller: a missing field makes at() throw, and this exception too
// reaches the handler in read, so one bad entry rejects the whole text.
Reminder reminderOf(const Json& entry) {
  if (!entry.is_object()) throw std::invalid_argument("an entry is not an object");
  const Json& id = entry.at("id");
  const Json& due = entry.at("due");
  // The kinds are checked first because get would quietly convert a fraction such as 5.7 to a
  // whole number.
  if (!id.is_number_integer() || !due.is_number_integer() || !entry.at("title").is_string() ||
      !entry.at("text").is_string()) {
    throw std::invalid_argument("an entry has a field of the wrong kind");
  }
  return Reminder{whole<std::int32_t>(id), whole<std::int64_t>(due), entry.at("title").get<std::string>(),
                  entry.at("text").get<std::string>()};
}

std::map<std::int32_t, Reminder> parse(const std::string& text) {
  const Json document = Json::parse(text);
  if (!document.is_object() || !document.contains("reminders") || !document.at("reminders").is_array()) {
    throw std::invalid_argument("no list of reminders");
  }
  std::map<std::int32_t, Reminder> reminders;
  for (const Json& entry : document.at("reminders")) {
    Reminder reminder = reminderOf(entry);
    // Of two entries with the same id the later one stays.
    reminders.insert_or_assign(reminder.id, std::move(reminder));
  }
  return reminders;
}

std::string serialize(const std::map<std::int32_t, Reminder>& reminders) {
  Json list = Json::array();
  for (const auto& [id, reminder] : reminders) {
    list.push_back({{"id", id}, {"due", reminder.due}, {"title", reminder.title}, {"text", reminder.text}});
  }
  return Json{{"reminders", list}}.dump(2) + "\n";
}

// Writes a temporary file beside the target, flushes it to the disk and renames it over the
// target, so a reader never sees half a file.
bool replaceFile(const std::filesystem::path& file, const std::string& content, std::string& error) {
  // The temporary file shares the target's folder so that the rename stays within one file system,
  // and carries the process id so that two processes do not write the same one:
  // ".reminders.json.tmp-42" for process 42.
  const std::filesystem::path temporary = file.parent_path() / ("." + file.filename().string() + ".tmp-" +
                                                                std::to_string(::getpid()));
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // The flush comes before the rename; otherwise a crash could leave the new name on content that
  // never reached the disk.
  const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
                       ::fsync(fd) == 0;
  if (!written) error = std::strerror(errno);
  ::close(fd);
  if (written && std::rename(temporary.c_str(), file.c_str()) == 0) return true;
  if (written) error = std::strerror(errno);
  std::error_code ignored;
  // The target is untouched on this path; only the leftover goes, and a failure to remove it is
  // ignored.
  std::filesystem::remove(temporary, ignored);
  return false;
}

}  // namespace

LocalNotifications::LocalNotifications(std::optional<std::filesystem::path> file, NotificationPresenter& presenter,
                                       ReminderScheduler* scheduler)
    : file_(std::move(file)),
      presenter_(presenter),
      scheduler_(scheduler),
      handOver_(scheduler ? std::make_unique<WorkerThread>("Notifications") : nullptr) {}

std::unique_ptr<LocalNotifications> LocalNotifications::open(const std::filesystem::path& dataFolder,
                                                             NotificationPresenter& presenter,
                                                             ReminderScheduler* scheduler) {
  return std::unique_ptr<LocalNotifications>(new LocalNotifications(dataFolder / kFileName, presenter, scheduler));
}

std::unique_ptr<LocalNotifications> LocalNotifications::inMemory(NotificationPresenter& presenter) {
  return std::unique_ptr<LocalNotifications>(new LocalNotifications(std::nullopt, presenter, nullptr));
}

LocalNotifications::~LocalNotifications() {
  settle();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

// Runs the change on freshly read reminders, since another process may have replaced the file
// since the last call, and passes on what the change returns. The change runs with the mutex held,
// so it must not call a method that locks it again.
template <typename Change>
auto LocalNotifications::update(Change change) {
  std::lock_guard lock(mutex_);
  // Declared after the mutex guard, so the file lock is released first.
  std::optional<FileLock> shared;
  if (file_) shared.emplace(file_->parent_path() / kLockName);
  Pending reminders = read();
  const Pending before = reminders;
  auto result = change(reminders);
  // A change that altered nothing, such as the listing in pending or a sweep with nothing due,
  // leaves the file alone and does not wake the watcher.
  if (reminders != before) {
    write(reminders);
    ++changes_;
    changed_.notify_all();
  }
  return result;
}

LocalNotifications::Pending LocalNotifications::read() {
  if (!file_) return memory_;
  const DataFile::Contents contents = DataFile::read(*file_, kMaxFileBytes);
  if (contents.state == DataFile::Contents::State::Missing) return {};
  std::string problem = contents.problem;
  if (contents.state == DataFile::Contents::State::Read) {
    try {
      return parse(contents.bytes);
    } catch (const std::exception& e) {
      problem = std::string("is damaged (") + e.what() + ")";
    }
  }
  engine::Debug::LogWarning("Notifications: " + file_->string() + " " + problem + "; " + DataFile::keepAside(*file_) +
                            "; the pending reminders start afresh");
  return {};
}

void LocalNotifications::write(const Pending& reminders) {
  if (!file_) {
    memory_ = reminders;
    return;
  }
  const std::string text = serialize(reminders);
  std::string error = text.size() > kMaxFileBytes ? "more than the file may hold" : "";
  if (!error.empty() || !replaceFile(*file_, text, error)) {
    engine::Debug::LogError("Notifications: cannot write " + file_->string() + " (" + error +
                            "); the pending reminders are as they were");
  }
}

void LocalNotifications::schedule(const Reminder& reminder) {
  update([&reminder](Pending& reminders) {
    reminders.insert_or_assign(reminder.id, reminder);
    return true;
  });
  if (!scheduler_) return;
  handOver_->post([scheduler = scheduler_, reminder] {
    if (!scheduler->hand(reminder)) {
      engine::Debug::Log("Notifications: the desktop took no reminder " + std::to_string(reminder.id) +
                         "; it is shown when due while the game runs, else at the next start");
    }
  });
}

void LocalNotifications::cancel(std::int32_t id) {
  update([id](Pending& reminders) { return reminders.erase(id); });
  if (scheduler_) handOver_->post([scheduler = scheduler_, id] { scheduler->withdraw(id); });
}

void LocalNotifications::settle() {
  if (handOver_) handOver_->drain();
}

std::vector<Reminder> LocalNotifications::pending() {
  std::vector<Reminder> list;
  update([&list](Pending& reminders) {
    for (const auto& entry : reminders) list.push_back(entry.second);
    return true;
  });
  // The list arrives in id order, and the stable sort keeps that order among reminders due at the
  // same time.
  std::stable_sort(list.begin(), list.end(), [](const Reminder& a, const Reminder& b) { return a.due < b.due; });
  return list;
}

// Removes and returns what is due, and notes the earliest time among the rest. With now 100 and
// reminders due at 90, 100 and 130, the first two are taken and next is 130.
LocalNotifications::Sweep LocalNotifications::takeDue(std::int64_t now) {
  return update([this, now](Pending& reminders) {
    Sweep sweep;
    // Read before update counts this sweep's own removals. If the count was 4 and something was
    // taken, it becomes 5, so the watcher's wait ends at once and it sweeps again.
    sweep.changes = changes_;
    for (auto entry = reminders.begin(); entry != reminders.end();) {
      if (entry->second.due <= now) {
        sweep.due.push_back(std::move(entry->second));
        entry = reminders.erase(entry);
        continue;
      }
      if (!sweep.next || entry->second.due < *sweep.next) sweep.next = entry->second.due;
      ++entry;
    }
    return sweep;
  });
}

int LocalNotifications::showDue(std::int64_t now) {
  const Sweep sweep = takeDue(now);
  // Already removed from the pending ones, so a sweep running at the same time does not take the
  // same reminder.
  for (const Reminder& reminder : sweep.due) presenter_.show(reminder);
  return static_cast<int>(sweep.due.size());
}

int LocalNotifications::dropDue(std::int64_t now) {
  const Sweep sweep = takeDue(now);
  for (const Reminder& reminder : sweep.due) {
    engine::Debug::Log("Notifications: reminder " + std::to_string(reminder.id) + " came due at " +
                       LocalClock::format(reminder.due) + " while the game was closed; it is not shown");
  }
  return static_cast<int>(sweep.due.size());
}

void LocalNotifications::watch() {
  std::lock_guard lock(mutex_);
  // A second call finds the thread running and does nothing.
  if (!watcher_.joinable()) watcher_ = std::thread([this] { watchUntilStopped(); });
}

void LocalNotifications::watchUntilStopped() {
  for (;;) {
    const Sweep sweep = takeDue(LocalClock::now());
    for (const Reminder& reminder : sweep.due) presenter_.show(reminder);
    // Another process may change the file unseen, so the thread looks again at least once a minute.
    const std::int64_t wait = std::clamp<std::int64_t>(sweep.next.value_or(kLongestWait) - LocalClock::now(), 1, kLongestWait);
    std::unique_lock lock(mutex_);
    // Comparing the count catches a change made while reminders were being shown, before this wait
    // began.
    changed_.wait_for(lock, std::chrono::seconds(wait), [&] { return stopping_ || changes_ != sweep.changes; });
    if (stopping_) return;
  }
}

}  // namespace platform
