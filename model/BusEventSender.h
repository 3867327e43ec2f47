#pragma once

#include "model/EventSender.h"

namespace Quillmoor::Ripened {

// Sends through EventManager::SendEvent; needs a current engine::World for the bus.
class BusEventSender : public EventSender {
 public:
  static BusEventSender& shared();
  void send(const std::string& eventName, const engine::Arguments& args) override;
};

}  // namespace Quillmoor::Ripened
