#pragma once

#include <memory>
#include <string>

#include "model/GameReplay.h"

namespace Quillmoor::Ripened {

// What the replay scene plays when it is built next, and where closing it leads: back to the
// scene named by `returnScene` (the play scene that opened it), or, when none is named, out of
// the program (the replay command, which opens the window for the replay alone).
struct ReplayRequest {
  static constexpr const char* kScene = "replay";

  std::shared_ptr<const GameReplay> replay;
  std::string returnScene;

  // The request the next build of the replay scene takes.
  static void set(ReplayRequest request);
  static const ReplayRequest& pending();
  // From a running scene: the replay scene plays `replay` from the end of this frame, and
  // closing it loads the running scene again. False, with a log line, without an engine.
  static bool open(std::shared_ptr<const GameReplay> replay);
};

}  // namespace Quillmoor::Ripened
