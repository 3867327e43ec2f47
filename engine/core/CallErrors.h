#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace engine {

// The failures of a call resolved by name (bus events, clip events, button actions).
class CallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A null receiver, a receiver without the operation, or a service used after teardown.
class NullReferenceError : public CallError {
 public:
  using CallError::CallError;
};

// The receiver's class publishes several operations of that name.
class AmbiguousMatchError : public CallError {
 public:
  using CallError::CallError;
};

// The argument count or types do not fit the operation.
class ArgumentError : public CallError {
 public:
  using CallError::CallError;
};

// The operation itself failed; inner() is its own error.
class InvocationError : public CallError {
 public:
  InvocationError(const std::string& message, std::exception_ptr inner)
      : CallError(message), inner_(std::move(inner)) {}
  const std::exception_ptr& inner() const { return inner_; }

 private:
  std::exception_ptr inner_;
};

// A list changed while it was being walked.
class InvalidOperationError : public CallError {
 public:
  using CallError::CallError;
};

}  // namespace engine
