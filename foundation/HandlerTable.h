#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/EventErrors.h"

namespace Quillmoor::Common::Event {

class EventListener;

// The boxed argument list of an event or a named operation.
using EventArgs = std::vector<std::any>;

// A class's table from operation name to a callable that checks and unpacks the boxed
// arguments. Built once per class (a function-local static), it stands in for reflection:
//
//   static const HandlerTable table = HandlerTable::For<CtrlGame>()
//       .on("onNextPiece", &CtrlGame::onNextPiece)
//       .inherit(Base::classHandlers());
//
// Several entries under one name make that name ambiguous.
class HandlerTable {
 public:
  using Invoker = std::function<void(EventListener&, const EventArgs&)>;

  template <class C>
  class Builder;

  template <class C>
  static Builder<C> For();

  // Null when the name is absent; throws AmbiguousMatchError when it is not unique.
  const Invoker* find(const std::string& name, std::string_view className) const;
  const std::string& className() const { return className_; }

 private:
  std::string className_;
  std::unordered_map<std::string, std::vector<Invoker>> entries_;
};

namespace detail {

std::string describeArgs(const EventArgs& args);
std::string demangledName(const std::type_info& type);
[[noreturn]] void rethrowAsInvocationError(std::string_view name);

template <class Arg>
std::decay_t<Arg> unbox(const EventArgs& args, std::size_t index, std::string_view name) {
  using Value = std::decay_t<Arg>;
  if (const Value* v = std::any_cast<Value>(&args[index])) return *v;
  throw ArgumentError("Object of type '" + demangledName(args[index].type()) +
                      "' cannot be converted to type '" + demangledName(typeid(Value)) +
                      "' (argument " + std::to_string(index) + " of " + std::string(name) + ")");
}

template <class... Args, class F, std::size_t... I>
void callUnpacked(F&& f, const EventArgs& args, std::string_view name, std::index_sequence<I...>) {
  if (args.size() != sizeof...(Args)) {
    throw ArgumentError("Parameter count mismatch: " + std::string(name) + " takes " +
                        std::to_string(sizeof...(Args)) + " arguments, got " +
                        std::to_string(args.size()) + " (" + describeArgs(args) + ")");
  }
  // Unbox every argument before the call, so a mismatch never half-runs the handler.
  std::tuple<std::decay_t<Args>...> unboxed{unbox<Args>(args, I, name)...};
  try {
    f(std::get<I>(unboxed)...);
  } catch (...) {
    rethrowAsInvocationError(name);
  }
}

}  // namespace detail

template <class C>
class HandlerTable::Builder {
 public:
  explicit Builder(std::string className) { table_.className_ = std::move(className); }

  template <class Base, class R, class... Args>
  Builder& on(const std::string& name, R (Base::*method)(Args...)) {
    static_assert(std::is_base_of_v<Base, C>);
    add(name, [method, name](EventListener& listener, const EventArgs& args) {
      C& self = dynamic_cast<C&>(listener);
      detail::callUnpacked<Args...>([&](auto&&... a) { (self.*method)(a...); }, args, name,
                                    std::index_sequence_for<Args...>{});
    });
    return *this;
  }

  // A class operation of C.
  template <class R, class... Args>
  Builder& onStatic(const std::string& name, R (*function)(Args...)) {
    add(name, [function, name](EventListener&, const EventArgs& args) {
      detail::callUnpacked<Args...>([&](auto&&... a) { function(a...); }, args, name,
                                    std::index_sequence_for<Args...>{});
    });
    return *this;
  }

  // The instance operations of a base class's table.
  Builder& inherit(const HandlerTable& base) {
    for (const auto& [name, invokers] : base.entries_) {
      for (const auto& invoker : invokers) add(name, invoker);
    }
    return *this;
  }

  operator HandlerTable() && { return std::move(table_); }  // NOLINT(google-explicit-constructor)

 private:
  void add(const std::string& name, Invoker invoker) { table_.entries_[name].push_back(std::move(invoker)); }

  HandlerTable table_;
};

template <class C>
HandlerTable::Builder<C> HandlerTable::For() {
  return Builder<C>(detail::demangledName(typeid(C)));
}

}  // namespace Quillmoor::Common::Event
