#include "platform/LocalRemoteConfig.h"

#include "engine/log/Debug.h"
#include "platform/ConfigAddress.h"
#include "platform/ConfigDocument.h"
#include "platform/FileConfigSource.h"
#include "platform/HttpConfigSource.h"

namespace platform {

namespace {

constexpr const char* kPrefix = "Remote configuration: ";

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(std::unique_ptr<ConfigSource> source) : source_(std::move(source)) {}

std::unique_ptr<LocalRemoteConfig> LocalRemoteConfig::forAddress(const std::string& address,
                                                                 std::chrono::milliseconds httpTimeout) {
  const ConfigAddress parsed = ConfigAddress::parse(address);
  std::unique_ptr<ConfigSource> source;
  // An address of neither kind leaves the source null, and fetch then completes with false.
  if (parsed.kind == ConfigAddress::Kind::Http) source = std::make_unique<HttpConfigSource>(parsed.url, httpTimeout);
  if (parsed.kind == ConfigAddress::Kind::File) source = std::make_unique<FileConfigSource>(parsed.file);
  return std::make_unique<LocalRemoteConfig>(std::move(source));
}

LocalRemoteConfig::~LocalRemoteConfig() {
  cancelled_.store(true, std::memory_order_release);
  // The thread is taken out under the mutex but joined without it: store needs the mutex to
  // finish, so joining while holding it would deadlock.
  std::thread worker;
  {
    std::lock_guard lock(mutex_);
    worker = std::move(worker_);
  }
  if (worker.joinable()) worker.join();
}

void LocalRemoteConfig::setDefaults(const Defaults& defaults) {
  std::lock_guard lock(mutex_);
  // Merges into the earlier defaults: a repeated key is overwritten and the others stay.
  for (const auto& [key, value] : defaults) defaults_[key] = std::to_string(value);
}

engine::AsyncResult<bool> LocalRemoteConfig::fetch() {
  std::lock_guard lock(mutex_);
  if (running_ && !running_->isDone()) return *running_;
  if (!source_) {
    engine::Debug::LogWarning(std::string(kPrefix) + "no source is configured; the defaults stay");
    return engine::AsyncResult<bool>::completed(false);
  }
  // Joining under the mutex cannot block on store, which has returned before the result completes.
  // The join is needed because assigning to a joinable thread ends the program.
  if (worker_.joinable()) worker_.join();  // finished: its result is complete
  running_.emplace();
  worker_ = std::thread([this, result = *running_] { runFetch(result); });
  return *running_;
}

void LocalRemoteConfig::runFetch(engine::AsyncResult<bool> result) {
  const ConfigSource::Answer answer = source_->fetch(cancelled_);
  result.complete(store(answer));
}

bool LocalRemoteConfig::store(const ConfigSource::Answer& answer) {
  if (!answer.ok) {
    engine::Debug::LogWarning(std::string(kPrefix) + "the fetch failed (" + answer.text + "); the defaults stay");
    return false;
  }
  std::string error;
  auto document = ConfigDocument::parse(answer.text, error);
  if (!document) {
    engine::Debug::LogWarning(std::string(kPrefix) + "the answer is not a configuration (" + error +
                              "); the defaults stay");
    return false;
  }
  for (const std::string& key : document->skipped) {
    engine::Debug::LogWarning(std::string(kPrefix) + "the value of '" + key + "' is not a number, text or boolean");
  }
  for (const std::string& key : document->outOfRange) {
    engine::Debug::LogWarning(std::string(kPrefix) + "the value of '" + key + "' is a number out of range; it keeps its default");
  }
  std::lock_guard lock(mutex_);
  fetched_ = std::move(document->values);
  return true;
}

engine::AsyncResult<bool> LocalRemoteConfig::activate() {
  std::lock_guard lock(mutex_);
  if (!fetched_) return engine::AsyncResult<bool>::completed(false);
  // The whole set is exchanged, not merged: a key absent from the new document falls back to its
  // default. Activating again without a new fetch gives false.
  active_ = std::move(*fetched_);
  fetched_.reset();
  return engine::AsyncResult<bool>::completed(true);
}

bool LocalRemoteConfig::waitForFetch(std::chrono::milliseconds timeout) const {
  std::optional<engine::AsyncResult<bool>> running;
  {
    std::lock_guard lock(mutex_);
    // Polls a copy, so the mutex is free for the worker to finish. If no fetch was ever asked for,
    // the answer is true at once.
    running = running_;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (running && !running->isDone()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

RemoteConfigValue LocalRemoteConfig::getValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  // With a default of "5" and an active "8" the answer is "8", marked as remote; a key in neither
  // map gives an empty-constructed value.
  if (const auto found = active_.find(key); found != active_.end()) {
    return {found->second, RemoteConfigValue::Source::Remote};
  }
  if (const auto found = defaults_.find(key); found != defaults_.end()) {
    return {found->second, RemoteConfigValue::Source::Default};
  }
  return {};
}

}  // namespace platform
