#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/HandlerTable.h"

namespace engine {

class GameObject;

// "Call operation X on a component of object Y" as set up for a control: the target object,
// the operation's name, fixed arguments and, optionally, the class of the component (its
// handler table's class name, with or without namespace). Without a class the first
// component of the object that offers the operation is called.
class NamedAction {
 public:
  NamedAction(GameObject& target, std::string operation, Arguments arguments = {}, std::string componentClass = {});

  GameObject* target() const;  // null once the object is gone
  const std::string& operation() const { return operation_; }
  const Arguments& arguments() const { return arguments_; }
  const std::string& componentClass() const { return componentClass_; }

  // Calls the operation with the fixed arguments followed by `extra`. A missing target or
  // operation and every call error are logged, naming `context`, and give false.
  bool invoke(std::string_view context, const Arguments& extra = {}) const;

 private:
  std::weak_ptr<GameObject> target_;
  std::string operation_;
  Arguments arguments_;
  std::string componentClass_;
};

}  // namespace engine
