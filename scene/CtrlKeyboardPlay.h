#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Vector.h"

namespace Quillmoor::Ripened {

class CtrlGame;

// Desktop play with the keyboard, on the next-piece holder beside the drag components: the
// arrows put the piece over the board and move it one cell at a time, Space or R asks for a
// rotation of a two-tile piece, Enter drops it. The drop goes the way of a finger's: the
// piece is held (ON_DRAG_START) and let go (ON_DRAG_STOP) where it stands, so CtrlDragLocator
// snaps, places or rejects it. Escape is the back key, which the front end reports as such.
class CtrlKeyboardPlay : public engine::Component {
 public:
  static constexpr float kMoveSeconds = 0.08f;

  void Update() override;

  engine::ComponentRef<CtrlGame> ctrlGame;

 private:
  void move(std::int32_t dx, std::int32_t dy);
  void drop();
  engine::Vector3 cursorPosition() const;

  bool holding_ = false;
  std::int32_t column_ = 0;
  std::int32_t row_ = 0;
};

}  // namespace Quillmoor::Ripened
