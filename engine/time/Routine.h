#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "engine/compat/Coroutine.h"
#include "engine/time/AsyncResult.h"

namespace engine {

namespace detail {
// Record the wait of the routine that Routines is running on this thread.
void waitNextFrame(std::coroutine_handle<> handle);
void waitSeconds(std::coroutine_handle<> handle, float seconds);
void waitUntil(std::coroutine_handle<> handle, std::function<bool()> condition);
}  // namespace detail

// A function that continues over several frames: a C++20 coroutine returning Routine.
//
//   Routine SetButton(bool show) {
//     co_await NextFrame{};
//     button.SetActive(show);
//   }
//   Routines::Start(*this, SetButton(true));
//
// Inside, co_await one of: NextFrame{} (resume in the next frame's routine step),
// WaitForSeconds{s}, WaitUntil{condition}, an AsyncResult<T> (resumes with its value), or
// another Routine (runs it to its end, then continues; its failure is rethrown here).
// Nothing runs until the routine is started; a routine runs once and cannot be restarted.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Final {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept {
          if (auto next = self.promise().continuation) return next;
          return std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return Final{};
    }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return handle_ && handle_.done(); }
  // The failure that ended the routine, if any.
  std::exception_ptr failure() const { return handle_ ? handle_.promise().failure : nullptr; }
  Handle handle() const { return handle_; }

  // Awaiting a routine from another runs it in place.
  auto operator co_await() && noexcept {
    struct Awaiter {
      Handle child;
      bool await_ready() const noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        child.promise().continuation = parent;
        return child;
      }
      void await_resume() const {
        if (child && child.promise().failure) std::rethrow_exception(child.promise().failure);
      }
    };
    return Awaiter{handle_};
  }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { detail::waitNextFrame(h); }
  void await_resume() const noexcept {}
};

// Resumes in the first routine step whose clock is at least `seconds` past the await.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { detail::waitSeconds(h, seconds); }
  void await_resume() const noexcept {}
};

// Checked at every routine step; continues at once when already true.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(std::coroutine_handle<> h) { detail::waitUntil(h, std::move(condition)); }
  void await_resume() const noexcept {}
};

template <class T>
auto operator co_await(AsyncResult<T> result) {
  struct Awaiter {
    AsyncResult<T> result;
    bool await_ready() const { return result.isDone(); }
    void await_suspend(std::coroutine_handle<> h) {
      detail::waitUntil(h, [r = result] { return r.isDone(); });
    }
    auto await_resume() const {
      if constexpr (!std::is_void_v<T>) return result.value();
    }
  };
  return Awaiter{std::move(result)};
}

}  // namespace engine
