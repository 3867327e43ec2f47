/*
 * Builds the addresses for profile pictures and runs each request on its own thread. Both kinds of
 * request go through start, which joins the threads already finished, launches a worker and
 * returns the result that worker will complete. mutex_ guards workers_, and threads are joined
 * only after it is released. The destructor raises stopping_, which every fetch receives as its
 * cancel flag, and then waits for the remaining workers.
 */
#include "platform/SocialGraph.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

namespace platform {

namespace {

constexpr std::string_view kPicturePath = "/picture?width=150&height=150&redirect=false";


std::string lowerCase(std::string_view text) {
  std::string lower(text);
  // The parameter is unsigned because std::tolower is undefined for negative char values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// The scheme of an absolute address ("https"), lower case; empty for a relative one.
std::string schemeOf(std::string_view address) {
  const std::size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  const std::string_view scheme = address.substr(0, colon);
  const bool letters = std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
  // A scheme has to begin with a letter, so "1x:y" has none and is judged as a relative address.
  return letters && std::isalpha(static_cast<unsigned char>(scheme.front())) ? lowerCase(scheme) : std::string();
}

// Accepts only printable ASCII without blanks or backslashes. ".." is refused anywhere, even
// inside a name such as "a..b.png", so the result cannot climb out of the description's folder.
bool plainRelative(std::string_view address) {
  return !address.empty() && address.front() != '/' && address.find("..") == std::string_view::npos &&
         std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == '\\' || c >= 0x7f; });
}

}  // namespace

SocialGraph::SocialGraph(Settings settings, Fetch fetch)
    : settings_(std::move(settings)), fetch_(fetch ? std::move(fetch) : Fetch(&HttpGet::fetch)) {}

SocialGraph::~SocialGraph() {
  stopping_.store(true, std::memory_order_release);
  std::vector<Worker> workers;
  {
    // The workers are taken out under the lock but joined without it, so a thread that still needs
    // mutex_ can finish.
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (Worker& worker : workers) worker.thread.join();
}

bool SocialGraph::servesFiles() const { return schemeOf(settings_.baseAddress) == "file"; }

std::string SocialGraph::descriptionAddress(const std::string& id) const {
  // Trailing slashes go, so that the base and "/v2.1/" meet in a single slash.
  std::string base = settings_.baseAddress;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/v2.1/" + id + std::string(kPicturePath);
}

std::optional<std::string> SocialGraph::pictureAddress(const std::string& descriptionAddress,
                                                       const std::string& named) const {
  const std::string scheme = schemeOf(named);
  if (scheme == "http" || scheme == "https" || (scheme == "file" && servesFiles())) return named;
  // Reached with a scheme only when that scheme is not allowed, for example "ftp", or "file" under
  // an http base.
  if (!scheme.empty() || !plainRelative(named)) return std::nullopt;
  const std::string_view description(descriptionAddress);
  // The query is cut off first, so that a slash inside it is not taken for the folder's end. With
  // a description path ending in "/v2.1/42/picture", the name "a.png" yields one ending in
  // "/v2.1/42/a.png".
  const std::string_view path = description.substr(0, description.find('?'));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  return std::string(path.substr(0, slash + 1)) + named;
}

std::filesystem::path SocialGraph::cacheFile(const std::string& id) const { return settings_.cacheFolder / (id + ".png"); }

engine::AsyncResult<HttpGet::Answer> SocialGraph::requestDescription(const std::string& id) {
  return start({descriptionAddress(id), servesFiles() ? "http,https,file" : "http,https", settings_.timeout,
                settings_.maxDescriptionBytes});
}

engine::AsyncResult<HttpGet::Answer> SocialGraph::download(const std::string& pictureAddress) {
  return start({pictureAddress, servesFiles() ? "http,https,file" : "http,https", settings_.timeout,
                settings_.maxPictureBytes});
}

engine::AsyncResult<HttpGet::Answer> SocialGraph::start(HttpGet::Request request) {
  engine::AsyncResult<HttpGet::Answer> result;
  // After shutdown has begun no thread is started; the caller gets a result that is already
  // completed as failed.
  if (stopping_.load(std::memory_order_acquire)) {
    result.complete({false, "the graph service has stopped"});
    return result;
  }
  // This locks mutex_ itself, so it must come before the lock below: std::mutex is not recursive.
  joinFinished();
  // The flag is shared by the thread and its Worker entry, so it stays in place when the vector
  // moves its entries.
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([this, request = std::move(request), result, finished] {
    result.complete(fetch_(request, stopping_));
    // Set last, so busy counts the request until its result is complete, and joinFinished never
    // joins a thread that is still inside complete.
    finished->store(true, std::memory_order_release);
  });
  std::lock_guard lock(mutex_);
  workers_.push_back({std::move(thread), std::move(finished)});
  return result;
}

std::size_t SocialGraph::busy() {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(workers_.begin(), workers_.end(), [](const Worker& worker) {
    return !worker.finished->load(std::memory_order_acquire);
  }));
}

void SocialGraph::joinFinished() {
  std::vector<Worker> done;
  {
    std::lock_guard lock(mutex_);
    // Running workers stay in front in their order; the finished ones gather at the back and are
    // moved out.
    const auto firstDone = std::stable_partition(workers_.begin(), workers_.end(), [](const Worker& worker) {
      return !worker.finished->load(std::memory_order_acquire);
    });
    std::move(firstDone, workers_.end(), std::back_inserter(done));
    workers_.erase(firstDone, workers_.end());
  }
  // These threads have nothing left to do but exit, so the joins are short.
  for (Worker& worker : done) worker.thread.join();
}

}  // namespace platform
