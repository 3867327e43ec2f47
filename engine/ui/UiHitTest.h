#pragma once

#include "engine/core/Vector.h"

namespace engine {

class Graphic;
class Selectable;
class World;

// Which interface element is under a screen point. Canvases are tried from the top (highest
// sorting order, then the later one); inside a canvas a child is over its parent and a later
// sibling over an earlier one. Inactive objects, disabled graphics and graphics that are not
// raycast targets are passed over. Only the world's live raycast targets are tried, so the
// hit test does not walk the tree.
class UiHitTest {
 public:
  // The top-most raycast target under the point; null when the point is over no control.
  static Graphic* Raycast(const World& world, Vector2 screen);
  static bool IsOverGui(const World& world, Vector2 screen);
  // The control that receives a press at the point: the nearest enabled Selectable at or above
  // the top-most raycast target (it may be non-interactable: it still blocks the point); null
  // when that target belongs to no control.
  static Selectable* SelectableAt(const World& world, Vector2 screen);
};

}  // namespace engine
