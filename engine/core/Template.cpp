/*
 * Turns a recipe into live objects; the public overloads differ only in where world, parent and
 * position come from.
 */
#include "engine/core/Template.h"

#include "engine/log/Debug.h"
#include "engine/core/World.h"

namespace engine {

void Template::build(GameObject& root) const {
  if (build_) build_(root);
}

namespace {

GameObject& instantiate(const Template& recipe, World& world, GameObject* parent, const Vector3* worldPosition) {
  if (recipe.empty()) Debug::LogWarning("Instantiate: template '" + recipe.name() + "' is empty");
  // Opened before the root is created and closed on return, so the Awakes see the complete tree in
  // its final place.
  World::Batch batch(world);
  GameObject& root = world.CreateObject(recipe.name(), parent);
  recipe.build(root);
  // Set after the recipe has run, so it overrides a position the recipe gave the root.
  if (worldPosition) root.transform().setPosition(*worldPosition);
  return root;
}

}  // namespace

GameObject& Instantiate(const Template& recipe, World& world, GameObject* parent) {
  return instantiate(recipe, world, parent, nullptr);
}

GameObject& Instantiate(const Template& recipe, GameObject& parent) {
  return instantiate(recipe, parent.world(), &parent, nullptr);
}

GameObject& Instantiate(const Template& recipe, GameObject& parent, Vector3 worldPosition) {
  return instantiate(recipe, parent.world(), &parent, &worldPosition);
}

}  // namespace engine
