#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Debug.h"

namespace ripen::app {

// Keeps every log line written while it lives, formatted as "line" for information and
// "warning: line" / "error: line" otherwise, and passes each on to the sink it replaced.
class LogRecorder {
 public:
  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  // The lines since the last call.
  std::vector<std::string> takeNew();

 private:
  std::mutex mutex_;  // lines may come from any thread
  std::vector<std::string> lines_;
  std::size_t taken_ = 0;
  engine::Debug::Sink previous_;
};

}  // namespace ripen::app
