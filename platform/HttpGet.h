#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace platform {

// One GET with libcurl: redirects are not followed, only the listed protocols are spoken, an
// http(s) answer must be 200, and a body larger than `maxBytes` is refused while it arrives.
// The transfer gives up after `timeout` and stops within about 50 ms of `cancelled` becoming true.
class HttpGet {
 public:
  struct Request {
    std::string url;
    std::string protocols = "http,https";  // libcurl's list, e.g. "http,https,file"
    std::chrono::milliseconds timeout{30000};
    std::size_t maxBytes = 256 * 1024;
  };
  struct Answer {
    bool ok = false;
    std::string body;   // the body when ok, else why it failed
  };

  static Answer fetch(const Request& request, const std::atomic<bool>& cancelled);
  // Whether libcurl initialises (once per process).
  static bool clientStarts();
  // "256 KiB", "2 MiB", "300 bytes": a cap as the failure messages name it.
  static std::string describeSize(std::size_t bytes);
};

}  // namespace platform
