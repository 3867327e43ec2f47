#pragma once

#include <chrono>
#include <string>

#include "platform/ConfigSource.h"

namespace platform {

// Fetches the configuration with an HttpGet: redirects are not followed, only http
// and https are spoken, the answer must be 200 and at most ConfigSource::kMaxBytes. A fetch
// gives up after `timeout` and stops within about 50 ms of being cancelled.
class HttpConfigSource final : public ConfigSource {
 public:
  static constexpr std::chrono::seconds kDefaultTimeout{30};

  explicit HttpConfigSource(std::string url, std::chrono::milliseconds timeout = kDefaultTimeout)
      : url_(std::move(url)), timeout_(timeout) {}
  Answer fetch(const std::atomic<bool>& cancelled) override;

  // Whether libcurl initialises (once per process).
  static bool clientStarts();

 private:
  std::string url_;
  std::chrono::milliseconds timeout_;
};

}  // namespace platform
