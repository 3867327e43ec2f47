#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/session/FrontEnd.h"
#include "app/sdl/ControllerKeys.h"
#include "app/sdl/DesktopKeys.h"
#include "app/sdl/Letterbox.h"
#include "app/sdl/PointerSlots.h"
#include "app/sdl/WindowGeometry.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace ripen::app {

// The desktop front end: a resizable SDL2 window that shows each finished frame through its
// window surface (on X11 shared memory, no GL: see open()), the game's portrait picture
// letterboxed in whatever shape the window has; the game sees only the box. Mouse and touch become pointers (the mouse is pointer 0, fingers take the
// lowest free numbers after it), keys and game controllers become key names (DesktopKey,
// ControllerKeys; the Android back key is the back key), F11 toggles full screen, focus loss
// or minimising pauses, and closing the window asks to quit.
class SdlWindow final : public FrontEnd {
 public:
  // Null, with the reason in `error`, when there is no display or SDL cannot open a window.
  // A remembered geometry gives the window its last size, place and full screen; a place on no
  // display of this run is left to the centre, a size larger than the display is shrunk.
  static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height, std::string& error,
                                         const std::optional<WindowGeometry>& remembered = std::nullopt);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  int width() const override { return box_.width; }
  int height() const override { return box_.height; }
  void pollEvents(Events& sink) override;
  void present(const PixelBuffer& frame) override;
  // Copies only the changed rectangles into the window surface, converted to its pixel format
  // without blending, and shows just those; all of the frame after a resize.
  void presentChanges(const PixelBuffer& frame, std::span<const PixelRect> changed) override;
  TextRenderer& text() override { return *text_; }

  // Sleeps until an event arrives or `seconds` have passed (infinity: until an event). The
  // events stay queued for pollEvents.
  void waitForEvents(double seconds);
  // Ends a waitForEvents early; safe to call from any thread.
  static void wake();

  void toggleFullScreen();
  bool fullScreen() const;
  // The geometry to remember: the size and place the window has, or had before full screen.
  WindowGeometry geometry() const;

 private:
  SdlWindow() = default;
  void handle(const SDL_Event& event, Events& sink);
  void handleWindowEvent(const SDL_Event& event, Events& sink);
  void handleKey(const DesktopKey& key, Events& sink);
  void setPaused(bool paused, Events& sink);
  ScreenPoint fromNormalised(float x, float y) const;
  void fillBars(SDL_Surface* target) const;
  bool copyInto(SDL_Surface* target, const PixelBuffer& frame, std::span<const PixelRect> changed);
  bool scaleInto(SDL_Surface* target, const PixelBuffer& frame);

  void updateSize();
  void noteWindowedGeometry();

  SDL_Window* window_ = nullptr;
  bool surfaceFailed_ = false;
  SDL_Surface* shownOn_ = nullptr;  // the window surface that holds the frame shown last
  std::vector<SDL_Rect> shownRects_;
  int width_ = 0;   // the window, in output pixels
  int height_ = 0;
  Letterbox box_;   // where the game stands in it
  bool mouseDown_ = false;
  bool paused_ = false;
  PointerSlots fingers_{1, 9};
  WindowGeometry windowed_;
  std::unique_ptr<ControllerKeys> controllers_;
  std::unique_ptr<TextRenderer> text_;
};

}  // namespace ripen::app
