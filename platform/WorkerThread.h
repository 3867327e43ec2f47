#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

// One thread that runs posted tasks in the order they were posted, one at a time. A task that
// throws is logged under the owner's name and the thread goes on with the next. Stopping lets
// the running task finish, drops the tasks still waiting and joins the thread; tasks posted
// after that are dropped too. Any thread may post and drain, except that a task must not drain
// or stop (it would wait for itself); stop belongs to the owner (its destructor stops too).
class WorkerThread {
 public:
  using Task = std::function<void()>;

  // `owner` names the service in log lines ("GameServices: a task failed: ...").
  explicit WorkerThread(std::string owner);
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void post(Task task);
  // Blocks until every task posted before the call has run, or until a stop has begun.
  void drain();
  void stop();
  // For a task: waits `duration`, less when the thread is told to stop meanwhile.
  void sleepFor(std::chrono::milliseconds duration);

 private:
  void run();
  void runLogged(const Task& task) const;

  const std::string owner_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a task was posted, or the thread is to stop
  std::condition_variable ran_;   // a task has run
  std::deque<Task> tasks_;
  std::uint64_t posted_ = 0;
  std::uint64_t finished_ = 0;
  bool stopping_ = false;
  std::thread thread_;  // last: starts after every other member exists
};

}  // namespace platform
