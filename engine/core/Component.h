#pragma once

#include <cstddef>
#include <limits>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;

// Behaviour attached to a GameObject. The engine calls the hooks:
//   Awake      once, when the component first exists on an active object (for a scene load or
//              a template, after every object of the batch was built);
//   OnEnable   each time it becomes active and enabled;
//   Start      once, on the first frame after it became active and enabled, before its first Update;
//   Update     every frame while active and enabled; only a class that declares its own Update
//              (or has a base below Component that does) is given a place in the frame's updates;
//   OnDisable  when it stops being active and enabled;
//   OnDestroy  when its object is destroyed (end of the frame);
//   OnApplicationPause / OnApplicationQuit  from the front end.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  // Whether its object has been torn down: OnDestroy has run or is running.
  bool destroyed() const { return tornDown_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  // Runs after OnDestroy when the object goes away; for engine-level bases that must keep
  // their own step whatever a subclass does with OnDestroy.
  virtual void OnTeardown() {}
  // Live: woken, active and enabled, and not torn down. Engine-level bases whose components
  // the world keeps for the frame's look-ups (cameras, canvases, raycast targets) follow it
  // in OnLiveChanged, which the world calls each time it changes.
  bool isLive() const { return live_; }
  virtual void OnLiveChanged() {}

 private:
  friend class GameObject;
  friend class World;
  friend class ComponentList;
  static constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

  // The engine calls the hooks through these: a hook that throws is logged as an error naming
  // the hook, the class and the object, and the engine carries on with the others.
  void runHook(const char* name, void (Component::*hook)());
  void runHook(const char* name, void (Component::*hook)(bool), bool argument);

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool perFrame_ = false;
  bool tornDown_ = false;
  bool live_ = false;
  // Positions in the world's start and update lists and in the list its own kind is kept in
  // (engine/core/ComponentList.h, engine/core/KeptComponents.h).
  std::size_t startSlot_ = kNoSlot;
  std::size_t updateSlot_ = kNoSlot;
  std::size_t keptSlot_ = kNoSlot;
};

namespace detail {

// Whether T has per-frame work: T, or a base between it and Component, declares Update.
template <class T>
inline constexpr bool kHasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;

}  // namespace detail

}  // namespace engine

// GetComponent's definition needs the whole GameObject.
#include "engine/core/GameObject.h"
