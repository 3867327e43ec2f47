#pragma once

#include "engine/render/Color.h"
#include "engine/render/Colored.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace engine {

// The base of the drawn interface elements (text, image, raw image). It is drawn in its
// object's screen rectangle while active and enabled; a raycast target also takes pointer
// hits (UiHitTest), whatever its alpha. The world keeps its live raycast targets
// (KeptComponents<Graphic>) for the hit test.
class Graphic : public Component, public Colored {
 public:
  Color color() const override { return color_; }
  void setColor(Color color) override { color_ = color; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target);

  Rect screenRect() const;

 protected:
  explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}
  void OnLiveChanged() override;

 private:
  // In the world's raycast targets exactly while live and a target.
  void keepAsTarget();

  Color color_ = Color::white();
  bool raycastTarget_;
};

}  // namespace engine
