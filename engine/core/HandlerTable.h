#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/CallErrors.h"

namespace engine {

class NamedOperations;

// The boxed argument list of a call by name.
using Arguments = std::vector<std::any>;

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
  using Invoker = std::function<void(NamedOperations&, const Arguments&)>;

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

std::string describeArgs(const Arguments& args);
std::string demangledName(const std::type_info& type);
[[noreturn]] void rethrowAsInvocationError(std::string_view name);

template <class Param>
std::decay_t<Param> unbox(const Arguments& args, std::size_t index, std::string_view name) {
  using Value = std::decay_t<Param>;
  if (const Value* v = std::any_cast<Value>(&args[index])) return *v;
  throw ArgumentError("Object of type '" + demangledName(args[index].type()) +
                      "' cannot be converted to type '" + demangledName(typeid(Value)) +
                      "' (argument " + std::to_string(index) + " of " + std::string(name) + ")");
}

template <class... Params, class F, std::size_t... I>
void callUnpacked(F&& f, const Arguments& args, std::string_view name, std::index_sequence<I...>) {
  if (args.size() != sizeof...(Params)) {
    throw ArgumentError("Parameter count mismatch: " + std::string(name) + " takes " +
                        std::to_string(sizeof...(Params)) + " arguments, got " +
                        std::to_string(args.size()) + " (" + describeArgs(args) + ")");
  }
  // Unbox every argument before the call, so a mismatch never half-runs the handler.
  std::tuple<std::decay_t<Params>...> unboxed{unbox<Params>(args, I, name)...};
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

  template <class Base, class R, class... Params>
  Builder& on(const std::string& name, R (Base::*method)(Params...)) {
    static_assert(std::is_base_of_v<Base, C>);
    add(name, [method, name](NamedOperations& listener, const Arguments& args) {
      C& self = dynamic_cast<C&>(listener);
      detail::callUnpacked<Params...>([&](auto&&... a) { (self.*method)(a...); }, args, name,
                                    std::index_sequence_for<Params...>{});
    });
    return *this;
  }

  template <class Base, class R, class... Params>
  Builder& on(const std::string& name, R (Base::*method)(Params...) const) {
    static_assert(std::is_base_of_v<Base, C>);
    add(name, [method, name](NamedOperations& listener, const Arguments& args) {
      const C& self = dynamic_cast<const C&>(listener);
      detail::callUnpacked<Params...>([&](auto&&... a) { (self.*method)(a...); }, args, name,
                                    std::index_sequence_for<Params...>{});
    });
    return *this;
  }

  // A class operation of C.
  template <class R, class... Params>
  Builder& onStatic(const std::string& name, R (*function)(Params...)) {
    add(name, [function, name](NamedOperations&, const Arguments& args) {
      detail::callUnpacked<Params...>([&](auto&&... a) { function(a...); }, args, name,
                                    std::index_sequence_for<Params...>{});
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

  operator HandlerTable() const { return table_; }  // NOLINT(google-explicit-constructor)

 private:
  void add(const std::string& name, Invoker invoker) { table_.entries_[name].push_back(std::move(invoker)); }

  HandlerTable table_;
};

template <class C>
HandlerTable::Builder<C> HandlerTable::For() {
  return Builder<C>(detail::demangledName(typeid(C)));
}

}  // namespace engine
