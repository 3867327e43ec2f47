#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"

namespace engine {

// All live objects: the roots of the loaded scene and the persistent ones kept across scene
// loads. The frame loop drives it; one world is "current" so that static lookups such as
// GameObject::Find and the singletons can reach it.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();
  // Unique for the life of the process, unlike the address, which a later world may reuse.
  std::uint64_t id() const { return id_; }

  // Makes a world current for its lifetime and restores the previous one afterwards.
  class Scope {
   public:
    explicit Scope(World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* previous_;
  };

  // While a batch is open, Awake calls are queued; they run, in creation order, when the
  // outermost batch closes. Scene loads and template instantiation build inside a batch so
  // that every Awake of the batch sees the whole tree.
  class Batch {
   public:
    explicit Batch(World& world);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    World& world_;
  };

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Destruction is deferred: the object and its subtree go away in DestroyPending.
  void Destroy(GameObject& object);
  void DestroyPending();
  // Keeps a root object (and its subtree) when the scene is unloaded.
  void DontDestroyOnLoad(GameObject& object);
  bool isPersistent(const GameObject& object) const;
  // Destroys every root that is not persistent, at once (between frames).
  void UnloadScene();

  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* Find(std::string_view name) const;

  // The first component of type T on an active object (on any object with includeInactive).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    visit(
        [&](GameObject& o) {
          found = o.GetComponent<T>();
          return found == nullptr;
        },
        includeInactive);
    return found;
  }

  // Every component of type T on active objects (on all objects with includeInactive).
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    visit(
        [&](GameObject& o) {
          for (const auto& c : o.components()) {
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
          }
          return true;
        },
        includeInactive);
    return found;
  }

  // Every active object (every object with includeInactive), depth-first from the roots in
  // creation order; stops when fn returns false.
  void visit(const std::function<bool(GameObject&)>& fn, bool includeInactive = false) const;
  // Every component that is active and enabled, collected before any is called, so that
  // objects created by the calls are left for the next pass.
  std::vector<Component*> activeComponents() const;
  // Components whose Update the frame calls: started, active, enabled, with per-frame work.
  std::size_t updatingCount() const { return updates_.size(); }

  // Whether `a` comes before `b` in tree order, the order visit walks in: depth-first from the
  // roots, a parent before its children, siblings in their order. Both are in this world.
  bool isBeforeInTree(const GameObject& a, const GameObject& b) const;

  // State that lives exactly as long as this world (one run of the game): one S per world,
  // made on first use. Scene singletons keep their per-type state here. It is not part of
  // the object tree, so a const world gives it too.
  // Safe to call from any thread; the state itself guards its own members.
  template <class S>
  S& runState() const {
    std::lock_guard guard(runStatesMutex_);
    auto& slot = runStates_[std::type_index(typeid(S))];
    if (!slot) slot = std::make_shared<S>();
    return *static_cast<S*>(slot.get());
  }

  // Start of every component that became active and enabled and has not had it, in the order
  // they became so; then Update of every started one with per-frame work, in the order they
  // started. Both reach only the components concerned, never the rest of the tree.
  void RunPendingStarts();
  void RunUpdates();
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();

 private:
  friend class Component;
  friend class GameObject;

  struct PendingAwake {
    std::weak_ptr<GameObject> object;
    Component* component;
  };

  void awaken(GameObject& object, Component& component);
  void wake(GameObject& object, Component& component);
  void runQueuedAwakes();
  // Puts the component into the start or update list, or takes it out, as its state asks.
  // Called after every change of its woken, enabled, active, started or destroyed state.
  void track(Component& component);
  void detach(GameObject& object);

  std::uint64_t id_;
  mutable std::mutex runStatesMutex_;
  mutable std::unordered_map<std::type_index, std::shared_ptr<void>> runStates_;
  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<std::weak_ptr<GameObject>> pendingDestroy_;
  std::vector<PendingAwake> pendingAwakes_;
  ComponentList starts_{&Component::startSlot_};
  ComponentList updates_{&Component::updateSlot_};
  int batchDepth_ = 0;
};

}  // namespace engine
