#pragma once

#include <memory>

#include "content/FrameCanvas.h"
#include "engine/media/VideoClip.h"

namespace ripen::content {

// The second video of the intro, 2 s: the game's title. Out of the dusk three dots slide
// together and ripen in a burst; "RIPEN" pops out of it letter by letter, and the seven tile
// shapes pop in below.
class TitleClip {
 public:
  static constexpr float kSeconds = 2.0f;

  static std::shared_ptr<const engine::VideoClip> make();
  static void draw(FrameCanvas& canvas, float seconds);
};

}  // namespace ripen::content
