/*
 * Keeps a list of registrations per event name on one shared bus and calls them in the order they
 * were added. Changes to a list raise its version, which deliver compares before each step, so a
 * handler that alters the list being walked causes an error. Registrations that are gone are
 * dropped only while no delivery of that event is running.
 */
#include "foundation/EventManager.h"

#include <algorithm>

namespace Quillmoor::Common::Event {

EventManager& EventManager::bus(const char* operation) {
  EventManager* shared = Instance();
  if (!shared) {
    throw NullReferenceError(std::string("Object reference not set to an instance of an object: the event bus is gone (") +
                             operation + ")");
  }
  return *shared;
}

void EventManager::StartListening(const std::string& eventName, EventListener* o) { add(eventName, {o, nullptr, {}}); }

void EventManager::add(const std::string& eventName, Registration registration) {
  // Creates the list on the first registration for a name.
  ListenerList& list = bus("StartListening").eventDictionary_[eventName];
  if (list.deliveries == 0) dropGone(list);
  list.listeners.push_back(std::move(registration));
  ++list.version;
}

// Only while no delivery walks the list: a walk under way must not see it change.
void EventManager::dropGone(ListenerList& list) {
  if (std::erase_if(list.listeners, [](const Registration& entry) { return entry.gone(); }) > 0) ++list.version;
}

// Removes only the first match, so a listener added twice is still called once. An unknown event
// or listener is ignored.
void EventManager::StopListening(const std::string& eventName, EventListener* o) {
  EventManager& shared = bus("StopListening");
  auto it = shared.eventDictionary_.find(eventName);
  if (it == shared.eventDictionary_.end()) return;
  auto& listeners = it->second.listeners;
  auto found = std::find_if(listeners.begin(), listeners.end(), [o](const Registration& entry) { return entry.listener == o; });
  if (found == listeners.end()) return;
  listeners.erase(found);
  ++it->second.version;
}

void EventManager::SendEvent(const std::string& eventName, const EventArgs& args) {
  bus("SendEvent").deliver(eventName, args);
}

bool EventManager::IsDelivering(const std::string& eventName) {
  const EventManager& shared = bus("IsDelivering");
  const auto it = shared.eventDictionary_.find(eventName);
  return it != shared.eventDictionary_.end() && it->second.deliveries > 0;
}

void EventManager::deliver(const std::string& eventName, const EventArgs& args) {
  // Runs before the lookup, so events without listeners are traced too.
  if (trace_) trace_(eventName, args);
  auto it = eventDictionary_.find(eventName);
  if (it == eventDictionary_.end()) return;
  ListenerList& list = it->second;
  if (list.deliveries == 0) dropGone(list);
  // Counts rather than flags, because a handler may send the same event again. The destructor
  // lowers the count on an exception as well; otherwise gone entries would never be dropped again.
  struct Delivering {
    int& count;
    explicit Delivering(int& c) : count(c) { ++count; }
    ~Delivering() { --count; }
  } delivering(list.deliveries);
  // Taken after dropGone, which may raise the version itself.
  const std::uint64_t version = list.version;
  for (std::size_t i = 0;; ++i) {
    // Comes before the end test, so a change by the last handler is reported too: if the second of
    // two listeners removes itself, the check at i = 2 throws.
    if (list.version != version) {
      throw InvalidOperationError("Collection was modified; enumeration operation may not execute (listeners of " +
                                  eventName + ")");
    }
    if (i >= list.listeners.size()) return;
    const Registration& entry = list.listeners[i];
    EventListener* listener = entry.listener;
    if (!listener) {
      throw NullReferenceError("Object reference not set to an instance of an object: null listener for " + eventName);
    }
    // An earlier handler may have made this entry go during the walk; it is skipped and stays
    // listed until a later cleanup.
    if (entry.gone()) continue;
    listener->invoke(eventName, args);
  }
}

}  // namespace Quillmoor::Common::Event
