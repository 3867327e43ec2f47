#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
World* g_current = nullptr;
}  // namespace

World::World() {
  static std::atomic<std::uint64_t> nextId{1};
  id_ = nextId++;
}

World::~World() {
  // Makes World::current() return this world while teardown hooks run.
  World::Scope scope(*this);
  for (auto& root : roots_) root->teardownTree();
  roots_.clear();
}

World* World::current() { return g_current; }

World::Scope::Scope(World& world) : previous_(g_current) { g_current = &world; }
World::Scope::~Scope() { g_current = previous_; }

World::Batch::Batch(World& world) : world_(world) { ++world_.batchDepth_; }

World::Batch::~Batch() {
  // With two nested batches the depth goes 2, 1, 0, and only the last close runs the queue.
  if (--world_.batchDepth_ == 0) world_.runQueuedAwakes();
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  // Taken before the shared pointer is moved into its owning list, which leaves object empty.
  GameObject& ref = *object;
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  return ref;
}

void World::Destroy(GameObject& object) {
  // A repeated request is ignored, so an object is queued once.
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  // A weak reference lets an entry lapse when the object has already gone, for instance along with
  // its parent.
  pendingDestroy_.push_back(object.weak_from_this());
}

void World::DestroyPending() {
  // Teardown hooks may destroy further objects; those go in the same pass.
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& weak : batch) {
      if (auto object = weak.lock()) {
        // Teardown comes before unlinking, so hooks still find the object in its place in the
        // tree. The locked pointer keeps it alive while detach drops the list's reference.
        object->teardownTree();
        detach(*object);
      }
    }
  }
}

// Erasing may release the last owner, so the caller must hold a shared pointer if it still needs
// the object. An object absent from the list is left alone.
void World::detach(GameObject& object) {
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&](const auto& p) { return p.get() == &object; });
  if (it != siblings.end()) siblings.erase(it);
}

void World::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  // The flag sits on the topmost ancestor, so marking a child keeps its whole tree; isPersistent
  // climbs the same way.
  root->persistent_ = true;
}

bool World::isPersistent(const GameObject& object) const {
  const GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  return root->persistent_;
}

void World::UnloadScene() {
  for (auto& root : roots_) {
    // Destroy merely queues, so roots_ does not change under this loop. The call below also
    // handles requests queued earlier.
    if (!root->persistent_) Destroy(*root);
  }
  DestroyPending();
}

GameObject* World::Find(std::string_view name) const {
  GameObject* found = nullptr;
  visit([&](GameObject& o) {
    if (o.name() == name) found = &o;
    return found == nullptr;
  });
  return found;
}

namespace {

// Returns false to end the whole walk, not just this branch. An inactive object hides its subtree
// but returns true, so its siblings are still visited.
bool visitTree(GameObject& object, const std::function<bool(GameObject&)>& fn, bool includeInactive) {
  if (!includeInactive && !object.activeSelf()) return true;
  if (!fn(object)) return false;
  // Copy: fn may create children.
  auto children = object.children();
  for (auto& child : children) {
    if (!visitTree(*child, fn, includeInactive)) return false;
  }
  return true;
}

std::size_t depthOf(const GameObject& object) {
  std::size_t depth = 0;
  for (const GameObject* o = object.parent(); o; o = o->parent()) ++depth;
  return depth;
}

}  // namespace

bool World::isBeforeInTree(const GameObject& a, const GameObject& b) const {
  const GameObject* x = &a;
  const GameObject* y = &b;
  std::size_t depthX = depthOf(a);
  std::size_t depthY = depthOf(b);
  for (; depthX > depthY; --depthX) x = x->parent();
  if (x == &b) return false;  // b is an ancestor of a
  for (; depthY > depthX; --depthY) y = y->parent();
  if (y == &a) return true;  // a is an ancestor of b
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  // x and y: the siblings under which a and b lie.
  for (const auto& sibling : x->parent() ? x->parent()->children() : roots_) {
    if (sibling.get() == x) return true;
    if (sibling.get() == y) return false;
  }
  return false;
}

void World::visit(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
  // The copy keeps the roots alive and the iteration valid if fn adds or removes some.
  auto roots = roots_;
  for (auto& root : roots) {
    if (!visitTree(*root, fn, includeInactive)) return;
  }
}

std::vector<Component*> World::activeComponents() const {
  std::vector<Component*> result;
  visit([&](GameObject& o) {
    for (const auto& c : o.components()) {
      if (c->enabled_ && c->awoken_) result.push_back(c.get());
    }
    return true;
  });
  return result;
}

void World::RunPendingStarts() {
  starts_.forEach([this](Component& c) {
    // Set before track, which would otherwise file the component for Start again instead of moving
    // it on to updates. Both precede the hook, so Start already sees the new state.
    c.started_ = true;
    track(c);
    c.runHook("Start", &Component::Start);
  });
}

void World::RunUpdates() {
  updates_.forEach([](Component& c) { c.runHook("Update", &Component::Update); });
}

void World::BroadcastApplicationPause(bool paused) {
  for (Component* c : activeComponents()) c->runHook("OnApplicationPause", &Component::OnApplicationPause, paused);
}

void World::BroadcastApplicationQuit() {
  for (Component* c : activeComponents()) c->runHook("OnApplicationQuit", &Component::OnApplicationQuit);
}

void World::awaken(GameObject& object, Component& component) {
  if (batchDepth_ > 0) {
    pendingAwakes_.push_back({object.weak_from_this(), &component});
    return;
  }
  wake(object, component);
}

void World::wake(GameObject& object, Component& component) {
  // Set before the hook so that track, if called during Awake, already counts the component as
  // woken.
  component.awoken_ = true;
  component.runHook("Awake", &Component::Awake);
  // Checked after Awake, which may itself have disabled the component or deactivated the object.
  if (component.enabled_ && object.activeInHierarchy()) component.runHook("OnEnable", &Component::OnEnable);
  track(component);
}

void World::runQueuedAwakes() {
  // Components added by an Awake wake at once; a template instantiated by an Awake opens a
  // batch of its own with a fresh queue.
  auto queue = std::move(pendingAwakes_);
  pendingAwakes_.clear();
  for (auto& [weak, component] : queue) {
    auto object = weak.lock();
    // The owner must be locked before the plain component pointer is read. Components woken
    // meanwhile are not woken twice, and those on inactive objects leave this queue unwoken.
    if (!object || component->awoken_ || !object->activeInHierarchy()) continue;
    wake(*object, *component);
  }
}

void World::track(Component& component) {
  const bool live = component.awoken_ && !component.tornDown_ && component.isActiveAndEnabled();
  if (live != component.live_) {
    component.live_ = live;
    component.OnLiveChanged();
  }
  if (live && !component.started_) {
    starts_.add(component);
  } else {
    starts_.remove(component);
  }
  if (live && component.started_ && component.perFrame_) {
    updates_.add(component);
  } else {
    updates_.remove(component);
  }
}

}  // namespace engine
