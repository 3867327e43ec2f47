#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/ui/FocusNavigator.h"

namespace Quillmoor::Ripened {

class CtrlUIManager;

// The desktop's keys on the screens and popups of the play scene, on "Managers": F1 or "?"
// opens (and closes) the list of keys; Tab, Shift+Tab, the arrows and Enter move the focus and
// press, except while the keys of play belong to a game (CtrlUIManager::playKeysLive), when the
// focus is let go. Escape is the back key, which closes the open popup.
class CtrlDesktopKeys : public engine::Component {
 public:
  void Update() override;

  engine::ComponentRef<CtrlUIManager> ui;
  engine::ComponentRef<engine::FocusNavigator> focus;
};

}  // namespace Quillmoor::Ripened
