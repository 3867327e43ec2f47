#include "app/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/render/NoTextRenderer.h"
#include "app/sdl/DesktopKeys.h"
#include "app/sdl/TtfTextRenderer.h"
#include "engine/render/Screen.h"
#include "engine/log/Debug.h"

namespace ripen::app {

namespace {

constexpr int kMousePointer = 0;

// Keeps the portrait window inside the usable display area, at the asked aspect ratio.
void fitToDisplay(int& width, int& height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
  const double limit = 0.92 * usable.h;
  if (height <= limit) return;
  const double k = limit / height;
  width = static_cast<int>(width * k);
  height = static_cast<int>(height * k);
}

// Whether a window of the remembered place would show its top left part on some display.
bool onSomeDisplay(const WindowGeometry& geometry) {
  constexpr int kVisible = 64;
  const SDL_Rect corner{geometry.x, geometry.y, kVisible, kVisible};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    SDL_Rect seen;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&corner, &bounds, &seen) == SDL_TRUE) return true;
  }
  return false;
}

// Game controllers are optional: without their subsystem the keyboard still plays.
std::unique_ptr<ControllerKeys> openControllers() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    engine::Debug::LogWarning(std::string("playing without game controllers: ") + SDL_GetError());
    return nullptr;
  }
  return std::make_unique<ControllerKeys>();
}

// Without a display SDL falls back to its offscreen or dummy driver, whose window nobody sees;
// a game there would run unseen until killed. Those drivers count only when asked for by name.
bool hasDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const bool invisible = SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
  return !invisible || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
}

// SDL backs a window surface with a GL texture where it can; without a GPU that loads a
// software GL rasteriser (some 50 MB resident) only to copy our finished frames. X11 shows the
// surface through shared memory instead. A SDL_FRAMEBUFFER_ACCELERATION set in the
// environment still wins.
void preferPlainWindowSurface() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && SDL_strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// SDL's wait leaves the marker that ends a poll cycle ahead of the events that woke it, so the
// next poll would stop before them and the frame after the wake would run without its input.
void dropPollEndMarker() {
#if SDL_VERSION_ATLEAST(2, 0, 18)
  SDL_FlushEvent(SDL_POLLSENTINEL);
#endif
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height, std::string& error,
                                           const std::optional<WindowGeometry>& remembered) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> self(new SdlWindow());
  if (!hasDisplay()) {
    error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY reaches one)";
    return nullptr;
  }
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (remembered) {
    width = remembered->width;
    height = remembered->height;
    if (onSomeDisplay(*remembered)) x = remembered->x, y = remembered->y;
    if (remembered->fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  fitToDisplay(width, height);
  self->window_ = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
  if (!self->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  preferPlainWindowSurface();
  if (!SDL_GetWindowSurface(self->window_)) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
  }
  self->updateSize();
  self->windowed_ = {x, y, width, height, false};
  self->noteWindowedGeometry();
  self->controllers_ = openControllers();
  self->text_ = TtfTextRenderer::open();
  if (!self->text_) self->text_ = std::make_unique<NoTextRenderer>();
  return self;
}

SdlWindow::~SdlWindow() {
  if (controllers_) {
    controllers_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::pollEvents(Events& sink) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event, sink);
}

void SdlWindow::waitForEvents(double seconds) {
  // SDL's X11 wait goes back to sleep after a signal, so the quit event of a SIGTERM would wait
  // for the next X event; waking twice a second lets each new wait pump it in.
  constexpr double kSlice = 0.5;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (;;) {
    const double left = seconds - std::chrono::duration<double>(Clock::now() - start).count();
    if (left <= 0) return;
    // Rounded up, so that the wait does not end just before what is due and spin.
    const int milliseconds = static_cast<int>(std::ceil(std::min(left, kSlice) * 1000));
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || SDL_WaitEventTimeout(nullptr, milliseconds) == 1) {
      dropPollEndMarker();
      return;
    }
  }
}

void SdlWindow::wake() {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

bool SdlWindow::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::toggleFullScreen() {
  const bool leaving = fullScreen();
  if (SDL_SetWindowFullscreen(window_, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    engine::Debug::LogWarning(std::string("cannot change full screen: ") + SDL_GetError());
    return;
  }
  updateSize();
}

WindowGeometry SdlWindow::geometry() const {
  WindowGeometry kept = windowed_;
  kept.fullScreen = fullScreen();
  return kept;
}

// Full screen and maximised sizes are the desktop's, not the player's choice of window.
void SdlWindow::noteWindowedGeometry() {
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

void SdlWindow::updateSize() {
  SDL_GetWindowSizeInPixels(window_, &width_, &height_);
  shownOn_ = nullptr;  // SDL makes a new surface for the new size
  box_ = Letterbox::fit(width_, height_, engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

ScreenPoint SdlWindow::fromNormalised(float x, float y) const {
  return {x * static_cast<float>(width_) - static_cast<float>(box_.x),
          y * static_cast<float>(height_) - static_cast<float>(box_.y)};
}

void SdlWindow::handle(const SDL_Event& event, Events& sink) {
  // Window coordinates may differ from output pixels on high-density displays.
  int windowWidth = 1, windowHeight = 1;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  const auto mousePoint = [&](int x, int y) {
    return ScreenPoint{
        static_cast<float>(x) * static_cast<float>(width_) / static_cast<float>(std::max(windowWidth, 1)) -
            static_cast<float>(box_.x),
        static_cast<float>(y) * static_cast<float>(height_) / static_cast<float>(std::max(windowHeight, 1)) -
            static_cast<float>(box_.y)};
  };
  if (controllers_ && controllers_->handle(event, sink)) return;
  switch (event.type) {
    case SDL_QUIT: sink.quitRequested(); break;
    case SDL_APP_WILLENTERBACKGROUND: setPaused(true, sink); break;
    case SDL_APP_DIDENTERFOREGROUND: setPaused(false, sink); break;
    case SDL_WINDOWEVENT: handleWindowEvent(event, sink); break;
    case SDL_KEYDOWN:
      if (!event.key.repeat) handleKey(DesktopKey::of(event.key.keysym.sym, event.key.keysym.mod), sink);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        mouseDown_ = true;
        sink.pointerDown(kMousePointer, mousePoint(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
        sink.pointerMove(kMousePointer, mousePoint(event.motion.x, event.motion.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        sink.pointerUp(kMousePointer, mousePoint(event.button.x, event.button.y));
      }
      break;
    case SDL_FINGERDOWN:
      if (auto pointer = fingers_.take(event.tfinger.fingerId)) {
        sink.pointerDown(*pointer, fromNormalised(event.tfinger.x, event.tfinger.y));
      }
      break;
    case SDL_FINGERMOTION:
      if (auto pointer = fingers_.find(event.tfinger.fingerId)) {
        sink.pointerMove(*pointer, fromNormalised(event.tfinger.x, event.tfinger.y));
      }
      break;
    case SDL_FINGERUP:
      if (auto pointer = fingers_.release(event.tfinger.fingerId)) {
        sink.pointerUp(*pointer, fromNormalised(event.tfinger.x, event.tfinger.y));
      }
      break;
    default: break;
  }
}

void SdlWindow::handleKey(const DesktopKey& key, Events& sink) {
  switch (key.kind) {
    case DesktopKey::Kind::Named: sink.keyDown(key.name); break;
    case DesktopKey::Kind::DeviceBack: sink.backKey(); break;
    case DesktopKey::Kind::FullScreen: toggleFullScreen(); break;
    case DesktopKey::Kind::Ignored: break;
  }
}

void SdlWindow::handleWindowEvent(const SDL_Event& event, Events& sink) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: setPaused(true, sink); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: setPaused(false, sink); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      updateSize();
      noteWindowedGeometry();
      break;
    case SDL_WINDOWEVENT_MOVED: noteWindowedGeometry(); break;
    // The surface still holds the last frame shown.
    case SDL_WINDOWEVENT_EXPOSED: SDL_UpdateWindowSurface(window_); break;
    default: break;
  }
}

void SdlWindow::setPaused(bool paused, Events& sink) {
  if (paused == paused_) return;
  paused_ = paused;
  sink.applicationPause(paused);
}

// The bars beside or above and below the game's box.
void SdlWindow::fillBars(SDL_Surface* target) const {
  const Uint32 bar = SDL_MapRGB(target->format, 0, 0, 0);
  const SDL_Rect bars[] = {{0, 0, box_.x, target->h},
                           {box_.x + box_.width, 0, target->w - box_.x - box_.width, target->h},
                           {box_.x, 0, box_.width, box_.y},
                           {box_.x, box_.y + box_.height, box_.width, target->h - box_.y - box_.height}};
  for (const SDL_Rect& rect : bars) {
    if (rect.w > 0 && rect.h > 0) SDL_FillRect(target, &rect, bar);
  }
}

void SdlWindow::present(const PixelBuffer& frame) {
  const PixelRect whole{0, 0, frame.width(), frame.height()};
  presentChanges(frame, {&whole, 1});
}

void SdlWindow::presentChanges(const PixelBuffer& frame, std::span<const PixelRect> changed) {
  if (frame.empty()) return;
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  bool shown = false;
  if (target) {
    // A new surface (the window was resized) holds nothing yet: the bars and the whole frame.
    const bool fresh = target != shownOn_;
    const PixelRect whole{0, 0, frame.width(), frame.height()};
    if (fresh) fillBars(target);
    const bool copied = frame.width() == box_.width && frame.height() == box_.height
                            ? copyInto(target, frame, fresh ? std::span<const PixelRect>(&whole, 1) : changed)
                            : scaleInto(target, frame);
    if (fresh) shownRects_.clear();
    shown = copied && (shownRects_.empty() ? SDL_UpdateWindowSurface(window_)
                                           : SDL_UpdateWindowSurfaceRects(window_, shownRects_.data(),
                                                                          static_cast<int>(shownRects_.size()))) == 0;
    shownOn_ = shown ? target : nullptr;
  }
  if (!shown && !surfaceFailed_) {
    surfaceFailed_ = true;
    engine::Debug::LogWarning(std::string("cannot show the frame in the window: ") + SDL_GetError());
  }
}

// The frame has the box's size: each rectangle is converted straight into the surface.
bool SdlWindow::copyInto(SDL_Surface* target, const PixelBuffer& frame, std::span<const PixelRect> changed) {
  shownRects_.clear();
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  bool copied = true;
  for (PixelRect rect : changed) {
    rect = rect.intersection({0, 0, frame.width(), frame.height()});
    if (rect.empty()) continue;
    const SDL_Rect place{box_.x + rect.x, box_.y + rect.y, rect.width, rect.height};
    auto* to = static_cast<std::uint8_t*>(target->pixels) + place.y * target->pitch +
               place.x * target->format->BytesPerPixel;
    copied = copied && SDL_ConvertPixels(rect.width, rect.height, SDL_PIXELFORMAT_RGBA32, frame.row(rect.y) + rect.x * 4,
                                         frame.pitch(), target->format->format, to, target->pitch) == 0;
    shownRects_.push_back(place);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return copied;
}

// A frame of another size than the box (the window changed since it was drawn) is scaled into
// it whole, copied as it is: the frame is opaque, nothing behind it shows through.
bool SdlWindow::scaleInto(SDL_Surface* target, const PixelBuffer& frame) {
  shownRects_.clear();
  // SDL only reads the frame: the surface is a view of its pixels.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(frame.data()), frame.width(),
                                                           frame.height(), 32, frame.pitch(), SDL_PIXELFORMAT_RGBA32);
  SDL_Rect place{box_.x, box_.y, box_.width, box_.height};
  const bool copied = source && SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE) == 0 &&
                      SDL_BlitScaled(source, nullptr, target, &place) == 0;
  if (source) SDL_FreeSurface(source);
  return copied;
}

}  // namespace ripen::app
