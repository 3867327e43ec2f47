#pragma once

#include <memory>
#include <string>

#include "app/render/AlphaMask.h"
#include "app/render/DisplayList.h"

namespace ripen::app {

// Turns a text into coverage pixels. The SDL2_ttf implementation (app/sdl) needs no display;
// builds without SDL use NoTextRenderer and draw no text.
class TextRenderer {
 public:
  virtual ~TextRenderer() = default;

  // The text at `pixelSize` (font size in pixels), wrapped at `wrapWidth` pixels when that is
  // positive, lines aligned by `lineAlign`; null when there is nothing to draw. The result
  // stays valid while held.
  virtual std::shared_ptr<const AlphaMask> render(const std::string& utf8, int pixelSize, int wrapWidth,
                                                  bool bold, TextRun::Align lineAlign) = 0;
};

}  // namespace ripen::app
