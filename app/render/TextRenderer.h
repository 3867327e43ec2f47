#pragma once

#include <memory>
#include <string>

#include "app/render/AlphaMask.h"
#include "app/render/DisplayList.h"

namespace ripen::app {

// How one text is set.
struct TextStyle {
  std::string font;  // font resource name (engine::FontResources); empty for the default font
  int pixelSize = 16;
  int wrapWidth = 0;  // lines wrap at this many pixels when positive
  bool bold = false;
  TextRun::Align lineAlign = TextRun::Align::Center;
};

// Turns a text into coverage pixels. The SDL2_ttf implementation (app/sdl) needs no display;
// builds without SDL use NoTextRenderer and draw no text.
class TextRenderer {
 public:
  virtual ~TextRenderer() = default;

  // The text in the style; null when there is nothing to draw. The result stays valid while held.
  virtual std::shared_ptr<const AlphaMask> render(const std::string& utf8, const TextStyle& style) = 0;
  // A frame's drawing begins; the texts it renders are the ones forgetUndrawn keeps.
  virtual void frameStarts() {}
  // Lets go of what the renderer keeps for texts the latest frame did not draw (hidden
  // screens, numbers shown before); drawing them again renders them again.
  virtual void forgetUndrawn() {}
};

}  // namespace ripen::app
