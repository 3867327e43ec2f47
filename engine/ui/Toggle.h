#pragma once

#include <vector>

#include "engine/core/ComponentRef.h"
#include "engine/ui/Graphic.h"
#include "engine/core/ListenerList.h"
#include "engine/core/NamedAction.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch. A press flips it. A change of value runs the named actions (each called
// with its fixed arguments followed by the new value) and then the onValueChanged listeners.
// The optional graphic (the check mark) is enabled exactly while the toggle is on.
class Toggle : public Selectable {
 public:
  bool isOn() const { return isOn_; }
  // Notifies when the value changes.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  ListenerList<bool>& onValueChanged() { return onValueChanged_; }
  void addAction(NamedAction action) { actions_.push_back(std::move(action)); }
  const std::vector<NamedAction>& actions() const { return actions_; }

  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(Graphic* graphic);

  // Flips the toggle if it is interactable; false otherwise.
  bool Press() override;

 private:
  void showGraphic() const;

  bool isOn_ = false;
  ComponentRef<Graphic> graphic_;
  ListenerList<bool> onValueChanged_;
  std::vector<NamedAction> actions_;
};

}  // namespace engine
