#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/EventListener.h"
#include "foundation/Singleton.h"

namespace Quillmoor::Common::Event {

// String-keyed publish/subscribe bus. Delivery is synchronous, in registration order and
// re-entrant; each delivery resolves the listener's handler by the event's name. The
// dictionary of listener lists exists from the bus's construction; entries are never removed.
class EventManager : public Singleton<EventManager> {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Common.Event.EventManager";

  struct ListenerList {
    std::vector<EventListener*> listeners;
    std::uint64_t version = 0;
    int deliveries = 0;  // deliveries of the name under way, nested ones included
  };

  // Sees every event as it is sent, before its listeners (for event traces).
  using Trace = std::function<void(const std::string& eventName, const EventArgs& args)>;

  static void StartListening(const std::string& eventName, EventListener* o);
  static void StopListening(const std::string& eventName, EventListener* o);
  static void SendEvent(const std::string& eventName, const EventArgs& args = {});
  // Whether an event of that name is being delivered, at any depth of the current delivery
  // (an event sent by a listener of it comes in the middle of it).
  static bool IsDelivering(const std::string& eventName);

  void setTrace(Trace trace) { trace_ = std::move(trace); }

 private:
  static EventManager& bus(const char* operation);
  void deliver(const std::string& eventName, const EventArgs& args);

  std::unordered_map<std::string, ListenerList> eventDictionary_;
  Trace trace_;
};

}  // namespace Quillmoor::Common::Event
