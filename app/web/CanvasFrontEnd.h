#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/session/FrontEnd.h"
#include "app/sdl/Letterbox.h"
#include "app/sdl/PointerSlots.h"

namespace ripen::app {

// The web page's front end: a canvas that fills the browser window, in device pixels, with the
// game's portrait picture letterboxed in it; of each finished frame only the changed rectangles
// are put into the canvas.
// The page's handlers report what happens (page/shell.js through WebMain's exports); the
// reports wait in a queue for pollEvents, as a window's events do. The mouse is pointer 0,
// fingers and pens take the lowest free numbers after it; Escape and the browser's back button
// are the back key; a hidden page pauses the game.
class CanvasFrontEnd final : public FrontEnd {
 public:
  enum class Phase { Down, Move, Up };

  explicit CanvasFrontEnd(std::unique_ptr<TextRenderer> text);

  int width() const override { return box_.width; }
  int height() const override { return box_.height; }
  void pollEvents(Events& sink) override;
  void present(const PixelBuffer& frame) override;
  void presentChanges(const PixelBuffer& frame, std::span<const PixelRect> changed) override;
  TextRenderer& text() override { return *text_; }

  // The canvas's size in device pixels.
  void resize(int width, int height);
  // A pointer at a canvas position in device pixels; `mouse` for the mouse, else `id` names a
  // finger or pen for as long as it is down.
  void pointer(Phase phase, bool mouse, std::int64_t id, double x, double y);
  // A key by the browser's KeyboardEvent.key; keys the game does not play are dropped.
  void key(const std::string& domKey);
  void back();
  void visibility(bool hidden);
  bool hasEvents() const { return !queued_.empty(); }
  // A point of the game's frame on the canvas, in device pixels.
  ScreenPoint onCanvas(ScreenPoint inFrame) const {
    return {inFrame.x + static_cast<float>(box_.x), inFrame.y + static_cast<float>(box_.y)};
  }
  // The size changed since the last frame shown (the next one must be drawn).
  bool resized() const { return resized_; }

 private:
  ScreenPoint inBox(double x, double y) const;

  std::unique_ptr<TextRenderer> text_;
  int canvasWidth_ = 0;
  int canvasHeight_ = 0;
  Letterbox box_;
  bool resized_ = true;
  bool mouseDown_ = false;
  bool paused_ = false;
  PointerSlots fingers_{1, 9};
  std::vector<std::function<void(Events&)>> queued_;
  std::vector<std::int32_t> rects_;  // the rectangles being put, four numbers each
};

}  // namespace ripen::app
