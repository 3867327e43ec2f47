#pragma once

#include <string>

#include "engine/core/HandlerTable.h"

namespace Quillmoor::Ripened {

// Where a GameModel sends its events. The model uses BusEventSender (the scene's event bus)
// unless told otherwise; SilentEventSender drops everything, so that bots can try moves on a
// scratch model without reaching any listener.
class EventSender {
 public:
  virtual ~EventSender() = default;
  virtual void send(const std::string& eventName, const engine::Arguments& args) = 0;
};

}  // namespace Quillmoor::Ripened
