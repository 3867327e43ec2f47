/*
 * Switches the value and its graphic first and only then notifies, so an action that reads the
 * toggle finds the new state; a press goes through setIsOn.
 */
#include "engine/ui/Toggle.h"

#include <string>

#include "engine/core/GameObject.h"

namespace engine {

void Toggle::setIsOn(bool on) {
  // An action that sets the same value again ends here instead of recursing.
  if (on == isOn_) return;
  setIsOnWithoutNotify(on);
  const std::string context = "Toggle '" + gameObject().name() + "'";
  const auto actions = actions_;  // an action may change the list
  for (const NamedAction& action : actions) action.invoke(context, {on});
  onValueChanged_.invoke(context, on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showGraphic();
}

void Toggle::setGraphic(Graphic* graphic) {
  graphic_ = graphic;
  showGraphic();
}

bool Toggle::Press() {
  if (!IsInteractable()) return false;
  setIsOn(!isOn_);
  return true;
}

void Toggle::showGraphic() const {
  if (Graphic* graphic = graphic_.get()) graphic->setEnabled(isOn_);
}

}  // namespace engine
