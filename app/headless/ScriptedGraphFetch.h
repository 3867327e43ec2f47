#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

#include "platform/HttpGet.h"

namespace ripen::app {

// The graph service's answers in headless runs, as the script sets them (`social pictures
// ...`). By default requests go to the real address (the pictures that ship with the game);
// otherwise every description names "picture.png" beside it and the picture request gets the
// bytes of a file, a 404, bytes that are no PNG, a description without an address, or no
// answer at all until the run ends.
class ScriptedGraphFetch {
 public:
  enum class Mode { Shipped, Serve, NotFound, Garbage, NoAddress, Hang };

  void set(Mode mode, std::string file = {});
  platform::HttpGet::Answer fetch(const platform::HttpGet::Request& request, const std::atomic<bool>& cancelled);
  // Requests waiting for an answer that never comes.
  std::size_t hanging() const { return hanging_.load(std::memory_order_acquire); }

 private:
  platform::HttpGet::Answer picture(const std::string& file, std::size_t maxBytes) const;

  mutable std::mutex mutex_;
  Mode mode_ = Mode::Shipped;
  std::string file_;
  std::atomic<std::size_t> hanging_{0};
};

}  // namespace ripen::app
