#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

// A result that another thread, or a later frame, supplies: a small shared future. Copies
// share one state. The first completion wins; later ones are ignored and report false.
// Completing is thread-safe; reading the value is safe once isDone() is true. A Routine can
// co_await it (see engine/time/Routine.h): it resumes in the first frame after completion and
// receives the value.
template <class T>
class AsyncResult {
 public:
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  AsyncResult() : state_(std::make_shared<State>()) {}

  static AsyncResult completed(Value value = {}) {
    AsyncResult result;
    result.complete(std::move(value));
    return result;
  }

  bool complete(Value value = {}) const {
    std::lock_guard lock(state_->mutex);
    if (state_->value) return false;
    state_->value.emplace(std::move(value));
    state_->done.store(true, std::memory_order_release);
    return true;
  }

  bool isDone() const { return state_->done.load(std::memory_order_acquire); }

  // Throws std::logic_error while the result is pending.
  const Value& value() const {
    if (!isDone()) throw std::logic_error("AsyncResult read before it was completed");
    return *state_->value;
  }

 private:
  struct State {
    std::mutex mutex;
    std::atomic<bool> done{false};
    std::optional<Value> value;
  };

  std::shared_ptr<State> state_;
};

}  // namespace engine
