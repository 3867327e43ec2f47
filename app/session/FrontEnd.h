#pragma once

#include <span>
#include <string>

#include "app/render/DisplayList.h"
#include "app/render/PixelBuffer.h"
#include "app/render/PixelRect.h"
#include "app/render/TextRenderer.h"

namespace ripen::app {

// Everything the game needs from its surroundings, in one place: a surface of some pixel
// size that shows finished frames, a text renderer, and the platform's input and life-cycle
// events. The SDL window (app/sdl) and the headless dummy implement it; nothing else knows
// which one runs.
class FrontEnd {
 public:
  // Receives what the platform reports, already in screen pixels (origin top left).
  class Events {
   public:
    virtual ~Events() = default;
    virtual void pointerDown(int pointer, ScreenPoint at) = 0;
    virtual void pointerMove(int pointer, ScreenPoint at) = 0;
    virtual void pointerUp(int pointer, ScreenPoint at) = 0;
    // A device's back key (Android's).
    virtual void backKey() = 0;
    // A key of the desktop, by its engine::Keyboard name ("Left", "Space", "Enter", "Tab",
    // "Shift+Tab", "F1", ...). "Escape" is the back key as well, "Ctrl+Q" asks to quit.
    virtual void keyDown(const std::string& key) = 0;
    // Focus lost or the window minimised (true); back again (false).
    virtual void applicationPause(bool paused) = 0;
    virtual void quitRequested() = 0;
  };

  virtual ~FrontEnd() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;
  // Delivers the events that arrived since the last call.
  virtual void pollEvents(Events& sink) = 0;
  virtual void present(const PixelBuffer& frame) = 0;
  // Shows a frame that differs from the one shown last only inside `changed` (rectangles of the
  // frame); a front end that can update just those parts of its surface does so.
  virtual void presentChanges(const PixelBuffer& frame, std::span<const PixelRect> /*changed*/) { present(frame); }
  virtual TextRenderer& text() = 0;
};

}  // namespace ripen::app
