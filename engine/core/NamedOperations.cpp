/*
 * Resolves a name in the object's own handler table and runs the entry on this object, throwing
 * when the name is absent or ambiguous.
 */
#include "engine/core/NamedOperations.h"

namespace engine {

void NamedOperations::invoke(const std::string& name, const Arguments& args) {
  const HandlerTable& table = handlers();
  const HandlerTable::Invoker* invoker = table.find(name, table.className());
  if (!invoker) {
    throw NullReferenceError("Object reference not set to an instance of an object: " + table.className() +
                             " has no public operation " + name);
  }
  (*invoker)(*this, args);
}

}  // namespace engine
