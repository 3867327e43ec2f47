#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Quillmoor::Common::Event {

// The failures of a delivery. Each stops the delivery at the failing listener and reaches
// the caller of SendEvent.
class EventError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A null listener, a listener without the handler, or the bus used after teardown.
class NullReferenceError : public EventError {
 public:
  using EventError::EventError;
};

// The listener's class publishes several handlers of that name.
class AmbiguousMatchError : public EventError {
 public:
  using EventError::EventError;
};

// The argument count or types do not fit the handler.
class ArgumentError : public EventError {
 public:
  using EventError::EventError;
};

// The handler itself failed; inner() is its own error.
class InvocationError : public EventError {
 public:
  InvocationError(const std::string& message, std::exception_ptr inner)
      : EventError(message), inner_(std::move(inner)) {}
  const std::exception_ptr& inner() const { return inner_; }

 private:
  std::exception_ptr inner_;
};

// A listener list changed during its own delivery.
class InvalidOperationError : public EventError {
 public:
  using EventError::EventError;
};

}  // namespace Quillmoor::Common::Event
