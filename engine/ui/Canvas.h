#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class World;

// The root of an interface drawn over the world in screen space. Its children are laid out in
// canvas units; a canvas unit is scaleFactor() pixels, chosen so that the reference resolution
// fills the screen: the width ratio (match 0), the height ratio (match 1) or a geometric blend.
// The canvas object's own transform is not used. A canvas inside another one is laid out as
// a plain child of the outer one.
class Canvas : public Component {
 public:
  Vector2 referenceResolution() const { return referenceResolution_; }
  // Non-positive components are logged and ignored.
  void setReferenceResolution(Vector2 resolution);
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float match);  // clamped to [0, 1]
  // Canvases with a higher order are drawn over (and hit before) lower ones; ties keep tree order.
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  float scaleFactor() const;  // pixels per canvas unit on the current screen
  Vector2 size() const;       // the screen's size in canvas units

  // The outermost canvas at or above the object; null outside any canvas.
  static Canvas* of(const GameObject& object);
  // Active, enabled canvases that are not inside another canvas, from bottom to top.
  static std::vector<Canvas*> rootCanvasesInDrawOrder(const World& world);

 private:
  Vector2 referenceResolution_{540, 960};
  float match_ = 0;
  int sortingOrder_ = 0;
};

}  // namespace engine
