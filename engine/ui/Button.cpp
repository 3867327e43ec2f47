#include "engine/ui/Button.h"

#include <string>

#include "engine/core/GameObject.h"

namespace engine {

bool Button::Click() {
  if (!IsInteractable()) return false;
  const std::string context = "Button '" + gameObject().name() + "'";
  const auto actions = actions_;  // an action may change the list
  for (const NamedAction& action : actions) action.invoke(context);
  onClick_.invoke(context);
  return true;
}

}  // namespace engine
