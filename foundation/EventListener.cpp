/*
 * Runs a listener's handler by looking its name up in the handler table of the listener's class; a
 * name the table lacks throws instead of being ignored.
 */
#include "foundation/EventListener.h"

namespace Quillmoor::Common::Event {

void EventListener::invoke(const std::string& name, const EventArgs& args) {
  const HandlerTable& table = handlers();
  const HandlerTable::Invoker* invoker = table.find(name, table.className());
  if (!invoker) {
    throw NullReferenceError("Object reference not set to an instance of an object: " + table.className() +
                             " has no public operation " + name);
  }
  (*invoker)(*this, args);
}

}  // namespace Quillmoor::Common::Event
