#pragma once

#include "engine/core/Component.h"

namespace engine {

// The base of interface controls that react to a press (buttons, toggles). A pointer that
// goes down and comes up on the same control within the tap rules presses it (the touch
// step does this through UiHitTest::SelectableAt).
class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  // Interactable, enabled and active in the hierarchy.
  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

  // Reacts as to a click; false (and nothing happens) when the control is not interactable.
  virtual bool Press() = 0;

 private:
  bool interactable_ = true;
};

}  // namespace engine
