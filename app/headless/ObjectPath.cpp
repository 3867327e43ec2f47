/*
 * Translates between slash-separated name paths and objects of a world: resolve() walks down from
 * the roots, of() climbs the parents.
 */
#include "app/headless/ObjectPath.h"

#include <string>

#include "engine/core/World.h"

namespace ripen::app {

engine::GameObject* ObjectPath::resolve(const engine::World& world, std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  // For "Canvas/Panel" the root name is "Canvas" and rest is "Panel"; without a slash rest is
  // empty.
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (const auto& root : world.roots()) {
    if (root->name() != rootName || root->destroyPending()) continue;
    // Roots can share a name, so one that lacks the rest of the path does not end the search.
    if (engine::GameObject* found = root->findChildPath(rest)) return found;
  }
  return nullptr;
}

std::string ObjectPath::of(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace ripen::app
