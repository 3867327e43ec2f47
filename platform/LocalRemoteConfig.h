#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/ConfigSource.h"
#include "platform/RemoteConfig.h"

namespace platform {

// The desktop's remote configuration: defaults, and fetches that read a ConfigSource on a
// worker thread of their own. A fetch asked for while one runs shares its result. An answer
// that is not a configuration document is a failed fetch (logged) and changes nothing.
// Activation takes effect at once. Going away cancels a running fetch and joins its thread.
class LocalRemoteConfig final : public RemoteConfig {
 public:
  // A null source makes every fetch fail at once.
  explicit LocalRemoteConfig(std::unique_ptr<ConfigSource> source);
  // The source for the address of the build settings (ConfigAddress); none when it is invalid.
  static std::unique_ptr<LocalRemoteConfig> forAddress(const std::string& address,
                                                       std::chrono::milliseconds httpTimeout);
  ~LocalRemoteConfig() override;
  LocalRemoteConfig(const LocalRemoteConfig&) = delete;
  LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

  void setDefaults(const Defaults& defaults) override;
  engine::AsyncResult<bool> fetch() override;
  engine::AsyncResult<bool> activate() override;
  RemoteConfigValue getValue(std::string_view key) const override;

  // Waits, at most `timeout`, until no fetch is running; false when the time ran out.
  bool waitForFetch(std::chrono::milliseconds timeout) const;

 private:
  using Values = std::map<std::string, std::string, std::less<>>;

  void runFetch(engine::AsyncResult<bool> result);
  bool store(const ConfigSource::Answer& answer);

  std::unique_ptr<ConfigSource> source_;
  mutable std::mutex mutex_;
  Values defaults_;
  std::optional<Values> fetched_;
  Values active_;
  std::optional<engine::AsyncResult<bool>> running_;
  std::thread worker_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace platform
