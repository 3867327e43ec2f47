#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Vector.h"

namespace engine {

class GameObject;
class World;

// A recipe for an object tree: the root's name and a function that fills the root with its
// components and children (and may set its local transform). Instantiate builds it inside a
// World::Batch, so every Awake of the new tree runs after the whole tree exists.
class Template {
 public:
  using Build = std::function<void(GameObject& root)>;

  Template() = default;
  Template(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& name() const { return name_; }
  bool empty() const { return !build_; }
  void build(GameObject& root) const;

 private:
  std::string name_;
  Build build_;
};

// Builds the template under `parent` (null: as a root of `world`).
GameObject& Instantiate(const Template& recipe, World& world, GameObject* parent = nullptr);
// Builds it under `parent`, in the parent's world.
GameObject& Instantiate(const Template& recipe, GameObject& parent);
// The same, placing the new root at a world position before any Awake runs.
GameObject& Instantiate(const Template& recipe, GameObject& parent, Vector3 worldPosition);

}  // namespace engine
