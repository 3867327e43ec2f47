#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Vector.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Keyboard;
}

namespace Quillmoor::Ripened {

class CtrlGame;

// Desktop play with the keyboard, on the next-piece holder beside the drag components: the
// arrows put the piece over the board and move it one cell at a time (every tile on the
// board), Space or R asks for a rotation of a two-tile piece, which turns where it is shown,
// and Enter drops it. The drop goes the way of a finger's: the piece is held (ON_DRAG_START)
// and let go (ON_DRAG_STOP) where it stands, so CtrlDragLocator snaps, places or rejects it. B presses the recycle bin and W the magic wand, as a click on
// them would (an armed wand then waits for a click on a tile). Escape is the back key, which
// the front end reports as such.
class CtrlKeyboardPlay : public engine::Component {
 public:
  static constexpr float kMoveSeconds = 0.08f;

  void Update() override;

  engine::ComponentRef<CtrlGame> ctrlGame;
  engine::ComponentRef<engine::Selectable> recycleBinControl;
  engine::ComponentRef<engine::Selectable> magicWandControl;

 private:
  void move(std::int32_t dx, std::int32_t dy);
  void aim();
  void pressPowerUps(const engine::Keyboard& keys);
  void drop();
  engine::Vector3 cursorPosition() const;

  bool holding_ = false;
  std::int32_t column_ = 0;
  std::int32_t row_ = 0;
};

}  // namespace Quillmoor::Ripened
