#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Keyboard;
class World;

// Keyboard focus over the interface. The controls it moves between are those a pointer could
// press now: interactable, on the screen, and the control the hit test finds at their centre,
// so an open popup's backdrop leaves only the popup's own controls. Tab and Shift+Tab go
// through them in reading order (rows from the top, each from the left, round at the ends),
// the arrows to the nearest one in that direction, Enter presses the focused one. When the
// controls change (a popup opens or closes, a screen changes) the focus goes to the first
// `preferred` control that can be pressed, else the first in reading order.
//
// `ring` (a RectTransform on a canvas of its own, over every other one) marks the focused
// control once a navigation key has been used, and follows it. The owner calls navigate()
// every frame the keys belong to the interface, release() when they belong to something else.
// While the ring is hidden and no key is used, the controls are searched only when focused()
// is asked, so the focus is then the first choice among the controls of that moment.
class FocusNavigator : public Component {
 public:
  // The ring stands this many canvas units outside the control on each side.
  static constexpr float kRingMargin = 6;

  void navigate(Keyboard& keys);
  // Forgets the focus and hides the ring.
  void release();

  Selectable* focused();
  bool ringShown() const { return ringShown_; }

  // The controls the focus moves between, in reading order.
  static std::vector<Selectable*> reachable(const World& world);

  ComponentRef<RectTransform> ring;
  std::vector<ComponentRef<Selectable>> preferred;

 private:
  enum class Step { None, Next, Previous, Left, Right, Up, Down };

  static Step stepOf(Keyboard& keys);
  Selectable* firstChoice(const std::vector<Selectable*>& controls) const;
  Selectable* stepFrom(const std::vector<Selectable*>& controls, Step step) const;
  // The reachable controls; the focus kept if it is one of them, else the first choice.
  std::vector<Selectable*> refocus();
  void placeRing();

  ComponentRef<Selectable> focused_;
  bool engaged_ = false;  // navigate() has run since the last release()
  bool ringShown_ = false;
};

}  // namespace engine
