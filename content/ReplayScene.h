#pragma once

#include "scene/ReplayRequest.h"

namespace engine {
class World;
}

namespace ripen::content {

// The replay scene: the play scene's board and tile colours, the replayed board, the turn and
// the score above the board, the playback's state and keys below it, and a close control. It
// plays the replay of Quillmoor::Ripened::ReplayRequest::pending() and closes to the scene the
// request names (or quits).
//
//   Main Camera           frames the board
//   BoardBackground       the frame and the 25 cells
//   Board                 parent of the still tile views; cell (x, y) at world (x, -y)
//   Replay                ReplayViewer
//   Canvas/Turn, Score, Status, Keys, Close
class ReplayScene {
 public:
  static constexpr const char* kName = Quillmoor::Ripened::ReplayRequest::kScene;

  static void build(engine::World& world);
};

}  // namespace ripen::content
