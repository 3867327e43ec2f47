#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Vector.h"
#include "engine/input/Finger.h"

namespace Quillmoor::Ripened {

class CtrlGame;

// On the next-piece holder: turns the touch service's fingers into ON_TAP (a touch younger
// than dragThreshold when it comes up), ON_DRAG_START (a touch held longer) and ON_DRAG_STOP
// (the dragging finger lifts), and moves the holder towards the finger while a drag lasts.
// The holder trails the finger; when the drag ends it is put where it was going, so the drop
// is judged where the finger took the piece, not where the piece has got to.
// Fingers over an interface control are left alone; nothing is dragged while no game runs or
// while the piece flies to the recycle bin.
class DragTransformMobile : public engine::Component {
 public:
  static constexpr float kFollowSeconds = 0.2f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnFingerTap(const engine::Finger& finger);
  void OnFingerDown(const engine::Finger& finger);
  void OnFingerUp(const engine::Finger& finger);
  void OnFingerSet(const engine::Finger& finger);

  bool dragging = false;
  bool isDragActive = true;
  float dragThreshold = 0.1f;
  engine::Vector3 distanceFromFinger{0, 1, 0};
  engine::ComponentRef<CtrlGame> ctrlGame;

 private:
  void TranslateAbsolute(const engine::Finger& finger);
  // Drags are on, a game runs and the piece is not on its way to the bin.
  bool mayDrag() const;

  std::optional<engine::Vector3> followTarget_;  // where the holder is going, while it follows a finger
  std::uint64_t tapId_ = 0;
  std::uint64_t downId_ = 0;
  std::uint64_t upId_ = 0;
  std::uint64_t setId_ = 0;
};

}  // namespace Quillmoor::Ripened
