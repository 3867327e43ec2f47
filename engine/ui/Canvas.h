#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class World;

// The root of an interface. Its children are laid out in canvas units.
//
// Screen space (the default): drawn over the world; a canvas unit is scaleFactor() pixels,
// chosen so that the reference resolution fills the screen: the width ratio (match 0), the
// height ratio (match 1) or a geometric blend. The canvas object's own transform is not used.
//
// World space: a rectangle of referenceResolution canvas units centred on the canvas object's
// world position, one canvas unit being the object's world scale (lossyScale x and y) in world
// units, seen through the current camera (rotation is not used). It moves with its object, as a
// label or a button on a tile does; without a camera it has no size on the screen. World-space
// canvases are drawn after the world's shapes and before every screen-space canvas.
//
// A canvas inside another one is laid out as a plain child of the outer one.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode() const { return renderMode_; }
  void setRenderMode(RenderMode mode) { renderMode_ = mode; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  // Non-positive components are logged and ignored.
  void setReferenceResolution(Vector2 resolution);
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float match);  // clamped to [0, 1]
  // Canvases with a higher order are drawn over (and hit before) lower ones; ties keep tree order.
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // Pixels per canvas unit on the current screen (world space: along y, through the camera).
  float scaleFactor() const;
  // The canvas's rectangle in canvas units: the screen's size, or the world-space rectangle.
  Vector2 size() const;

  // The outermost canvas at or above the object; null outside any canvas.
  static Canvas* of(const GameObject& object);
  // Active, enabled canvases that are not inside another canvas, from bottom to top: world
  // space before screen space, then by sorting order, then in tree order. A canvas counts
  // from its Awake until it is torn down. The world keeps its canvases, so this does
  // not walk the tree.
  static std::vector<Canvas*> rootCanvasesInDrawOrder(const World& world);

 protected:
  void OnLiveChanged() override;

 private:
  Vector2 referenceResolution_{540, 960};
  float match_ = 0;
  int sortingOrder_ = 0;
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
};

}  // namespace engine
