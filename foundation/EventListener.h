#pragma once

#include "foundation/HandlerTable.h"

namespace Quillmoor::Common::Event {

// Anything that can receive events or named calls: it publishes its class's handler table.
class EventListener {
 public:
  virtual ~EventListener() = default;
  virtual const HandlerTable& handlers() const = 0;

  // Calls the operation `name` with boxed arguments, with the bus's errors.
  void invoke(const std::string& name, const EventArgs& args);
};

}  // namespace Quillmoor::Common::Event
