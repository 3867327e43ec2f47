/*
 * Answers each request of the graph service according to a mode that can be changed from another
 * thread. fetch copies the mode and file under the mutex, then deals with the request without it.
 * Modes that break off early return from the switch; the two that serve a description fall through
 * to the code below it.
 */
#include "app/headless/ScriptedGraphFetch.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace ripen::app {

namespace {

constexpr const char* kDescription = R"({"data": {"height": 150, "width": 150, "url": "picture.png"}})";

bool isDescription(const std::string& url) { return url.find("/picture?") != std::string::npos; }

}  // namespace

void ScriptedGraphFetch::set(Mode mode, std::string file) {
  std::lock_guard lock(mutex_);
  mode_ = mode;
  file_ = std::move(file);
}

platform::HttpGet::Answer ScriptedGraphFetch::fetch(const platform::HttpGet::Request& request,
                                                    const std::atomic<bool>& cancelled) {
  Mode mode;
  std::string file;
  {
    // Held only for the copy: a hanging or slow request that kept the mutex would block set and
    // every other fetch.
    std::lock_guard lock(mutex_);
    mode = mode_;
    file = file_;
  }
  switch (mode) {
    case Mode::Shipped: return platform::HttpGet::fetch(request, cancelled);
    case Mode::NotFound: return {false, "the server answered 404"};
    case Mode::NoAddress: return {true, R"({"data": {"is_silhouette": true}})"};
    case Mode::Hang:
      // Counted only while it waits, so that SocialScript::settle can leave these requests out of
      // what it waits for.
      ++hanging_;
      while (!cancelled.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      --hanging_;
      return {false, "the fetch was cancelled"};
    case Mode::Serve:
    case Mode::Garbage: break;
  }
  if (isDescription(request.url)) return {true, kDescription};
  if (mode == Mode::Garbage) return {true, "this is not a picture"};
  return picture(file, request.maxBytes);
}

platform::HttpGet::Answer ScriptedGraphFetch::picture(const std::string& file, std::size_t maxBytes) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {false, "cannot read " + file};
  std::string bytes;
  // Room for one byte too many exposes an oversized file without reading it whole: with maxBytes
  // 100, a 300-byte file gives 101 bytes and is refused, while one of exactly 100 passes.
  bytes.resize(maxBytes + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > maxBytes) return {false, "the answer is larger than " + platform::HttpGet::describeSize(maxBytes)};
  return {true, std::move(bytes)};
}

}  // namespace ripen::app
