#pragma once

#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace ripen::app {

// The object tree as text, one object a line, indented by depth:
//   Name [inactive] (x, y, z)
// with the local position, two decimals; "[inactive]" when the object itself is switched off.
class TreeDump {
 public:
  static std::string of(const engine::World& world);
  static std::string of(const engine::GameObject& object);
};

}  // namespace ripen::app
