#pragma once

#include <string>

namespace engine {
class World;
}

namespace ripen::app {

// What the play scene shows, as text for headless dumps. Both are empty when the world has no
// game controller (another scene) or the controller has not had its first frame yet.
class PlayDump {
 public:
  // The model's board and, beside it, what the tile views show, row by row:
  //   model  views
  //   00100  00100
  // A model cell is "0" empty, the value, "E" for 7 or "#" for a tutorial blocker. A view cell is the value of the symbol drawn there ("0" none, "E" for 7), "*" when several
  // views stand for one cell and "?" when the view stands away from its cell.
  static std::string board(engine::World& world);
  // The next piece of the model (its text form), its rotation counter and the holder's views:
  //   piece 12/00
  //   pieceAngle -1
  //   views Piece1 (1)=1 at (-0.50, 0.00), Piece2 (1)=2 at (0.50, 0.00)
  static std::string next(engine::World& world);
  // The running game's status and statistics and the stored best:
  //   status STARTED
  //   score 42, moves 17, merged tiles 30
  //   highscore 42, level 1
  static std::string stats(engine::World& world);
  // Whether no merge is queued or playing and no view is on its way out.
  static bool settled(engine::World& world);
};

}  // namespace ripen::app
