#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace ripen::app {

// Finds objects by a path of names separated by '/', as scripts write them: the first name
// is a root object (active or not), the rest are children ("Canvas/Panel/Button").
class ObjectPath {
 public:
  // Null when any step is missing.
  static engine::GameObject* resolve(const engine::World& world, std::string_view path);
  // The path that resolve() takes back to this object.
  static std::string of(const engine::GameObject& object);
};

}  // namespace ripen::app
