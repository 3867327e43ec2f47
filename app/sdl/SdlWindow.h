#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/session/FrontEnd.h"
#include "app/sdl/PointerSlots.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace ripen::app {

// The desktop front end: a portrait SDL2 window that shows each finished frame through a
// streaming texture. Mouse and touch become pointers (the mouse is pointer 0, fingers take the
// lowest free numbers after it), Escape and the Android back key are the back key, focus loss
// or minimising pauses, and closing the window asks to quit.
class SdlWindow final : public FrontEnd {
 public:
  // Null, with the reason in `error`, when there is no display or SDL cannot open a window.
  static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height, std::string& error);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  int width() const override { return width_; }
  int height() const override { return height_; }
  void pollEvents(Events& sink) override;
  void present(const PixelBuffer& frame) override;
  TextRenderer& text() override { return *text_; }

 private:
  SdlWindow() = default;
  void handle(const SDL_Event& event, Events& sink);
  void handleWindowEvent(const SDL_Event& event, Events& sink);
  void setPaused(bool paused, Events& sink);
  ScreenPoint fromNormalised(float x, float y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool mouseDown_ = false;
  bool paused_ = false;
  PointerSlots fingers_{1, 9};
  std::unique_ptr<TextRenderer> text_;
};

}  // namespace ripen::app
