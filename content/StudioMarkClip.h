#pragma once

#include <memory>

#include "content/FrameCanvas.h"
#include "engine/media/VideoClip.h"

namespace ripen::content {

// The first video of the intro, 4.6 s: the studio's mark. A gold ring draws itself, a quill
// pops into it, a drop of ink gathers at its nib and "QUILLMOOR" is written below; the ring
// sends out a soft wave and the picture fades to dusk.
class StudioMarkClip {
 public:
  static constexpr float kSeconds = 4.6f;

  static std::shared_ptr<const engine::VideoClip> make();
  // The frame at `seconds` into the clip.
  static void draw(FrameCanvas& canvas, float seconds);
};

}  // namespace ripen::content
