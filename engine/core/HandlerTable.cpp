/*
 * Finds operations by name and words the errors of calls that fail.
 */
#include "engine/core/HandlerTable.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

const HandlerTable::Invoker* HandlerTable::find(const std::string& name, std::string_view className) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  // Duplicates are reported at lookup, not at registration. A list is created only by adding to
  // it, so front() below always has an element.
  if (it->second.size() > 1) {
    throw AmbiguousMatchError("Ambiguous match found: " + std::string(className) + " has " +
                              std::to_string(it->second.size()) + " operations named " + name);
  }
  return &it->second.front();
}

namespace detail {

std::string demangledName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates with malloc, hence std::free; on failure the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string describeArgs(const Arguments& args) {
  std::string out;
  for (const auto& a : args) {
    if (!out.empty()) out += ", ";
    // An empty box prints as "null", so an int followed by an empty box reads "int, null".
    out += a.has_value() ? demangledName(a.type()) : "null";
  }
  return out.empty() ? "no arguments" : out;
}

void rethrowAsInvocationError(std::string_view name) {
  // Must run inside a catch block. The exception is rethrown only to read its text, and the
  // original travels along in the new error.
  auto inner = std::current_exception();
  std::string what = "unknown error";
  try {
    std::rethrow_exception(inner);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  throw InvocationError("Exception has been thrown by the target of an invocation (" + std::string(name) +
                            "): " + what,
                        inner);
}

}  // namespace detail
}  // namespace engine
