#pragma once

#include "engine/core/HandlerTable.h"

namespace engine {

// Anything whose operations can be called by name (bus events, clip events, button
// actions): it publishes its class's handler table.
class NamedOperations {
 public:
  virtual ~NamedOperations() = default;
  virtual const HandlerTable& handlers() const = 0;

  // Calls the operation `name` with boxed arguments; throws the CallErrors.
  void invoke(const std::string& name, const Arguments& args);
};

}  // namespace engine
