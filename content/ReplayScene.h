#pragma once

#include <memory>

#include "model/GameReplay.h"

namespace engine {
class World;
}

namespace ripen::content {

// The scene of `ripen replay` in the window: the play scene's board and tile colours, the
// replayed board, and two lines of text: the turn and score above the board, the playback's
// state and keys below it.
//
//   Main Camera           frames the board
//   BoardBackground       the frame and the 25 cells
//   Board                 parent of the still tile views; cell (x, y) at world (x, -y)
//   Replay                ReplayViewer
//   Canvas/Turn, Status
class ReplayScene {
 public:
  static constexpr const char* kName = "replay";

  // The replay the next build of the scene plays.
  static void play(std::shared_ptr<const Quillmoor::Ripened::GameReplay> replay);
  static void build(engine::World& world);
};

}  // namespace ripen::content
