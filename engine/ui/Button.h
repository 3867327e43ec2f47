#pragma once

#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/core/NamedAction.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A push button. A click runs the named actions in the order they were added, then the
// listeners of onClick().
class Button : public Selectable {
 public:
  ListenerList<>& onClick() { return onClick_; }
  void addAction(NamedAction action) { actions_.push_back(std::move(action)); }
  const std::vector<NamedAction>& actions() const { return actions_; }
  void clearActions() { actions_.clear(); }

  // Clicks the button if it is interactable (scripts call it directly); false otherwise.
  bool Click();
  bool Press() override { return Click(); }

 private:
  ListenerList<> onClick_;
  std::vector<NamedAction> actions_;
};

}  // namespace engine
