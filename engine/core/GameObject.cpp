/*
 * Keeps the scene tree and runs component hooks whenever a subtree starts or stops being active.
 * SetActive and setParent detect such a change and hand the subtree to activateTree or
 * deactivateTree, while teardownTree runs the final hooks, descendants first. Awakening and
 * tracking of components goes through the World.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::child(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) {
    throw std::out_of_range("GameObject '" + name_ + "' has no child " + std::to_string(index));
  }
  return *children_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

GameObject* GameObject::findChildPath(std::string_view path) const {
  const GameObject* node = this;
  // Each pass consumes one segment: "a/b" steps to child a and leaves "b", then steps to b and
  // leaves nothing. An empty path gives this object itself.
  while (node && !path.empty()) {
    auto slash = path.find('/');
    node = node->findChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(node);
}

void GameObject::setParent(GameObject* parent) {
  if (parent == parent_) return;
  // Climbs from the new parent to the root; meeting this object would mean a cycle. The throw
  // comes before anything is changed.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) throw std::invalid_argument("GameObject '" + name_ + "' cannot become its own descendant");
  }
  const bool wasActive = activeInHierarchy();
  // Keeps the object alive between leaving its old owner's list and entering the new one.
  auto self = shared_from_this();
  world_->detach(*this);
  parent_ = parent;
  (parent ? parent->children_ : world_->roots_).push_back(std::move(self));
  const bool isActive = activeInHierarchy();
  if (wasActive && !isActive) deactivateTree();
  if (!wasActive && isActive) activateTree();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Under an inactive parent only the flag changes; the hooks wait until the parent's own
  // activation reaches this object.
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  if (!parentActive) return;
  if (active) {
    activateTree();
  } else {
    deactivateTree();
  }
}

// Called on the root of a subtree that has just become active in the hierarchy.
void GameObject::activateTree() {
  for (auto& c : components_) {
    if (!c->awoken_) {
      world_->awaken(*this, *c);
    } else if (c->enabled_) {
      c->runHook("OnEnable", &Component::OnEnable);
      world_->track(*c);
    }
  }
  // Walks a copy because hooks may add or move children; the shared pointers also keep each child
  // alive meanwhile.
  auto children = children_;
  for (auto& child : children) {
    if (child->activeSelf_) child->activateTree();
  }
}

// Called on the root of a subtree that has just stopped being active in the hierarchy.
void GameObject::deactivateTree() {
  for (auto& c : components_) {
    if (c->awoken_ && c->enabled_) {
      c->runHook("OnDisable", &Component::OnDisable);
      world_->track(*c);
    }
  }
  auto children = children_;
  for (auto& child : children) {
    if (child->activeSelf_) child->deactivateTree();
  }
}

void GameObject::teardownTree() {
  destroyPending_ = true;
  auto children = children_;
  for (auto& child : children) child->teardownTree();
  // Needs the parent links still in place. Components of an inactive object skip OnDisable here,
  // and those that never awoke get only OnTeardown.
  const bool active = activeInHierarchy();
  for (auto& c : components_) {
    c->tornDown_ = true;
    world_->track(*c);
    if (c->awoken_) {
      if (active && c->enabled_) c->runHook("OnDisable", &Component::OnDisable);
      c->runHook("OnDestroy", &Component::OnDestroy);
    }
    c->OnTeardown();
  }
}

void GameObject::attach(std::unique_ptr<Component> component, bool perFrame) {
  component->owner_ = this;
  component->perFrame_ = perFrame;
  Component& ref = *component;
  components_.push_back(std::move(component));
  // On an inactive object the Awake is left to activateTree, which finds the component not yet
  // awoken.
  if (activeInHierarchy()) world_->awaken(*this, ref);
}

GameObject* GameObject::Find(std::string_view name) {
  World* world = World::current();
  return world ? world->Find(name) : nullptr;
}

}  // namespace engine
