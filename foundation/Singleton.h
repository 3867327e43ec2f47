#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quillmoor::Common {

// Base of the long-lived scene controllers: Instance finds the one active object of type T,
// or creates "(singleton) <T::FullTypeName>" kept across scene loads. Once any object of
// type T is destroyed the type has no instance for the rest of the run. A run is the life of
// the current engine::World, which holds this per-type state.
template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    engine::World* world = engine::World::current();
    if (!world) return nullptr;
    State& state = stateOf(*world);
    if (state.applicationIsQuitting) return nullptr;
    std::lock_guard guard(lock());
    if (state.instance && !state.owner.expired()) return state.instance;
    state.instance = world->FindObjectOfType<T>();
    if (state.instance) {
      state.owner = state.instance->gameObject().weak_from_this();
      return state.instance;
    }
    engine::GameObject& object = world->CreateObject(std::string("(singleton) ") + T::FullTypeName);
    world->DontDestroyOnLoad(object);
    // The component's Awake may read Instance again: the lock is re-entrant and the
    // owner is known before the component exists.
    state.owner = object.weak_from_this();
    state.instance = &object.AddComponent<T>();
    return state.instance;
  }

  static bool applicationIsQuitting() {
    engine::World* world = engine::World::current();
    return !world || stateOf(*world).applicationIsQuitting;
  }

 protected:
  void OnTeardown() final { stateOf(gameObject().world()).applicationIsQuitting = true; }

 private:
  struct State {
    T* instance = nullptr;
    std::weak_ptr<engine::GameObject> owner;
    bool applicationIsQuitting = false;
  };

  // The bus reads its instance on every send: remember the last world's state per thread.
  static State& stateOf(engine::World& world) {
    thread_local std::uint64_t cachedWorld = 0;
    thread_local State* cachedState = nullptr;
    if (cachedWorld != world.id()) {
      cachedState = &world.runState<State>();
      cachedWorld = world.id();
    }
    return *cachedState;
  }

  static std::recursive_mutex& lock() {
    static std::recursive_mutex m;
    return m;
  }
};

}  // namespace Quillmoor::Common
