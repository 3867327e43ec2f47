#include "ui/CtrlDesktopKeys.h"

#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "ui/CtrlUIManager.h"

namespace Quillmoor::Ripened {

void CtrlDesktopKeys::Update() {
  CtrlUIManager* screens = ui.get();
  engine::FocusNavigator* navigator = focus.get();
  if (!screens || !navigator) return;
  engine::Keyboard& keys = engine::Keyboard::of(gameObject().world());
  const bool help = keys.take("F1");
  if (keys.take("?") || help) screens->toggleKeysPopUp();
  if (screens->playKeysLive()) {
    navigator->release();
  } else {
    navigator->navigate(keys);
  }
}

}  // namespace Quillmoor::Ripened
