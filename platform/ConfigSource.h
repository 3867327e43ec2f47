#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace platform {

// Where a fetch of the remote configuration reads its text. fetch runs on the service's
// worker thread and returns promptly once `cancelled` becomes true.
class ConfigSource {
 public:
  struct Answer {
    bool ok = false;
    std::string text;   // the document when ok, else why it failed
  };

  // Larger answers are refused.
  static constexpr std::size_t kMaxBytes = 256 * 1024;

  virtual ~ConfigSource() = default;
  virtual Answer fetch(const std::atomic<bool>& cancelled) = 0;
};

}  // namespace platform
