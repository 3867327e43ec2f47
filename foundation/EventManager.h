#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "foundation/EventListener.h"
#include "foundation/Singleton.h"

namespace Quillmoor::Common::Event {

// String-keyed publish/subscribe bus. Delivery is synchronous, in registration order and
// re-entrant; each delivery resolves the listener's handler by the event's name. The
// dictionary of listener lists exists from the bus's construction; its names are never removed.
// A scene component stops listening when its object is destroyed: deliveries pass it over from
// its teardown on, and the bus drops it from a list that no delivery is walking.
class EventManager : public Singleton<EventManager> {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Common.Event.EventManager";

  struct Registration {
    EventListener* listener = nullptr;
    // Set for a scene component: the component and its object.
    const engine::Component* component = nullptr;
    std::weak_ptr<const engine::GameObject> owner;

    bool gone() const { return component && (owner.expired() || component->destroyed()); }
  };

  struct ListenerList {
    std::vector<Registration> listeners;
    std::uint64_t version = 0;
    int deliveries = 0;  // deliveries of the name under way, nested ones included
  };

  // Sees every event as it is sent, before its listeners (for event traces).
  using Trace = std::function<void(const std::string& eventName, const EventArgs& args)>;

  static void StartListening(const std::string& eventName, EventListener* o);
  template <class L>
    requires std::derived_from<L, engine::Component> && std::derived_from<L, EventListener>
  static void StartListening(const std::string& eventName, L* o) {
    if (!o) return StartListening(eventName, static_cast<EventListener*>(nullptr));
    add(eventName, {o, o, o->gameObject().weak_from_this()});
  }
  static void StopListening(const std::string& eventName, EventListener* o);
  static void SendEvent(const std::string& eventName, const EventArgs& args = {});
  // Whether an event of that name is being delivered, at any depth of the current delivery
  // (an event sent by a listener of it comes in the middle of it).
  static bool IsDelivering(const std::string& eventName);

  void setTrace(Trace trace) { trace_ = std::move(trace); }

 private:
  static EventManager& bus(const char* operation);
  static void add(const std::string& eventName, Registration registration);
  static void dropGone(ListenerList& list);
  void deliver(const std::string& eventName, const EventArgs& args);

  std::unordered_map<std::string, ListenerList> eventDictionary_;
  Trace trace_;
};

}  // namespace Quillmoor::Common::Event
