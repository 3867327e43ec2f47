#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/Debug.h"

namespace engine {

// Callbacks registered at run time (button clicks, toggle changes, touch callbacks). add()
// returns an id for remove(). A call walks a snapshot: listeners added during it wait for
// the next call, listeners removed during it are skipped. A listener that throws is logged
// and the others still run.
template <class... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id add(Listener listener) {
    const Id id = ++lastId_;
    entries_.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }

  bool remove(Id id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }

  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // `context` names the caller in the log line of a failing listener.
  void invoke(std::string_view context, Args... args) {
    const auto snapshot = entries_;
    for (const Entry& entry : snapshot) {
      if (!contains(entry.id)) continue;
      try {
        (*entry.listener)(args...);
      } catch (const std::exception& e) {
        Debug::LogError(std::string(context) + ": a listener failed: " + e.what());
      } catch (...) {
        Debug::LogError(std::string(context) + ": a listener failed");
      }
    }
  }

 private:
  struct Entry {
    Id id;
    std::shared_ptr<Listener> listener;
  };

  bool contains(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  }

  std::vector<Entry> entries_;
  Id lastId_ = 0;
};

}  // namespace engine
