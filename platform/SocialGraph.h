#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/time/AsyncResult.h"
#include "platform/HttpGet.h"
#include "platform/ServiceBinding.h"

namespace platform {

// The social network's graph service as the profile pictures need it: the address that
// describes a profile's picture, the download of the picture itself, and the file that keeps a
// profile's picture in the picture cache. Every request runs on a worker thread of its own
// (HttpGet: no redirects, a timeout, a size cap) and completes its AsyncResult there; a request
// still running when the service goes is cancelled, and the service waits for its thread.
//
// The base address is http(s), or a file: address (the pictures that ship with the game); a
// picture address may be file: only when the base is one. Profile ids are taken as given:
// callers check them (ProfileId) before they name a request or a file.
class SocialGraph {
 public:
  using Fetch = std::function<HttpGet::Answer(const HttpGet::Request&, const std::atomic<bool>& cancelled)>;

  struct Settings {
    std::string baseAddress;
    std::filesystem::path cacheFolder;
    std::chrono::milliseconds timeout{10000};
    std::size_t maxDescriptionBytes = 16 * 1024;
    std::size_t maxPictureBytes = 1024 * 1024;
    int maxPictureEdge = 1024;
  };

  // Requests go through `fetch` (HttpGet::fetch when none is given; scripts pass their own).
  explicit SocialGraph(Settings settings, Fetch fetch = {});
  ~SocialGraph();
  SocialGraph(const SocialGraph&) = delete;
  SocialGraph& operator=(const SocialGraph&) = delete;

  const Settings& settings() const { return settings_; }
  // base + "/v2.1/" + id + "/picture?width=150&height=150&redirect=false"
  std::string descriptionAddress(const std::string& id) const;
  // The address to download for the picture address a description named: an absolute
  // http(s) address (file: too when the base is file:), or a plain relative one, read from the
  // description's folder. Nothing for any other address.
  std::optional<std::string> pictureAddress(const std::string& descriptionAddress, const std::string& named) const;
  // The cache folder's "<id>.png".
  std::filesystem::path cacheFile(const std::string& id) const;

  engine::AsyncResult<HttpGet::Answer> requestDescription(const std::string& id);
  engine::AsyncResult<HttpGet::Answer> download(const std::string& pictureAddress);
  // Requests whose answer has not been given yet.
  std::size_t busy();

  // The service bound for the run (the app binds its own; tests bind theirs), or null.
  using Binding = ServiceBinding<SocialGraph>;
  static SocialGraph* current() { return Binding::bound(); }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  engine::AsyncResult<HttpGet::Answer> start(HttpGet::Request request);
  void joinFinished();
  bool servesFiles() const;

  const Settings settings_;
  const Fetch fetch_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<Worker> workers_;
};

}  // namespace platform
