/*
 * Passes event names and arguments straight to the static EventManager, through one shared sender
 * created on first use.
 */
#include "model/BusEventSender.h"

#include "foundation/EventManager.h"

namespace Quillmoor::Ripened {

BusEventSender& BusEventSender::shared() {
  static BusEventSender sender;
  return sender;
}

void BusEventSender::send(const std::string& eventName, const engine::Arguments& args) {
  Common::Event::EventManager::SendEvent(eventName, args);
}

}  // namespace Quillmoor::Ripened
