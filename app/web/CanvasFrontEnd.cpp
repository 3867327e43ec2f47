#include "app/web/CanvasFrontEnd.h"

#include <emscripten.h>

#include <utility>

#include "engine/render/Screen.h"

namespace ripen::app {

namespace {

// The page keeps the canvas; the changed rectangles of the frame (x, y, width, height each)
// are copied out of the program's memory there.
EM_JS(void, putFrameOnPage,
      (const std::uint8_t* pixels, int width, int height, int x, int y, int clear, const std::int32_t* rects,
       int count),
      {
        Module.page.putFrame(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height, x, y, clear !== 0,
                             HEAP32.subarray(rects >> 2, (rects >> 2) + count * 4));
      });

// The keys of desktop play by the engine's names, from the browser's key names.
std::string playKey(const std::string& domKey) {
  if (domKey == "ArrowLeft") return "Left";
  if (domKey == "ArrowRight") return "Right";
  if (domKey == "ArrowUp") return "Up";
  if (domKey == "ArrowDown") return "Down";
  if (domKey == " ") return "Space";
  if (domKey == "r" || domKey == "R") return "R";
  if (domKey == "b" || domKey == "B") return "B";
  if (domKey == "w" || domKey == "W") return "W";
  if (domKey == "Enter") return "Enter";
  return {};
}

}  // namespace

CanvasFrontEnd::CanvasFrontEnd(std::unique_ptr<TextRenderer> text) : text_(std::move(text)) {
  resize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

void CanvasFrontEnd::pollEvents(Events& sink) {
  auto events = std::move(queued_);
  queued_.clear();
  for (auto& event : events) event(sink);
}

void CanvasFrontEnd::present(const PixelBuffer& frame) {
  const PixelRect whole{0, 0, frame.width(), frame.height()};
  presentChanges(frame, {&whole, 1});
}

// A resized canvas holds nothing yet: the bars and the whole frame.
void CanvasFrontEnd::presentChanges(const PixelBuffer& frame, std::span<const PixelRect> changed) {
  if (frame.empty()) return;
  const PixelRect whole{0, 0, frame.width(), frame.height()};
  if (resized_) changed = {&whole, 1};
  rects_.clear();
  for (const PixelRect& rect : changed) {
    const PixelRect inside = rect.intersection(whole);
    if (inside.empty()) continue;
    rects_.insert(rects_.end(), {inside.x, inside.y, inside.width, inside.height});
  }
  putFrameOnPage(frame.data(), frame.width(), frame.height(), box_.x, box_.y, resized_ ? 1 : 0, rects_.data(),
                 static_cast<int>(rects_.size() / 4));
  resized_ = false;
}

void CanvasFrontEnd::resize(int width, int height) {
  if (width == canvasWidth_ && height == canvasHeight_) return;
  canvasWidth_ = width;
  canvasHeight_ = height;
  box_ = Letterbox::fit(width, height, engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
  resized_ = true;
}

ScreenPoint CanvasFrontEnd::inBox(double x, double y) const {
  return {static_cast<float>(x - box_.x), static_cast<float>(y - box_.y)};
}

void CanvasFrontEnd::pointer(Phase phase, bool mouse, std::int64_t id, double x, double y) {
  const ScreenPoint at = inBox(x, y);
  std::optional<int> number;
  if (mouse) {
    if (phase == Phase::Down) mouseDown_ = true;
    if (!mouseDown_) return;
    if (phase == Phase::Up) mouseDown_ = false;
    number = 0;
  } else if (phase == Phase::Down) {
    number = fingers_.take(id);
  } else if (phase == Phase::Move) {
    number = fingers_.find(id);
  } else {
    number = fingers_.release(id);
  }
  if (!number) return;
  const int pointer = *number;
  switch (phase) {
    case Phase::Down: queued_.push_back([pointer, at](Events& sink) { sink.pointerDown(pointer, at); }); break;
    case Phase::Move: queued_.push_back([pointer, at](Events& sink) { sink.pointerMove(pointer, at); }); break;
    case Phase::Up: queued_.push_back([pointer, at](Events& sink) { sink.pointerUp(pointer, at); }); break;
  }
}

void CanvasFrontEnd::key(const std::string& domKey) {
  if (domKey == "Escape") return back();
  std::string name = playKey(domKey);
  if (name.empty()) return;
  queued_.push_back([name = std::move(name)](Events& sink) { sink.keyDown(name); });
}

void CanvasFrontEnd::back() {
  queued_.push_back([](Events& sink) { sink.backKey(); });
}

void CanvasFrontEnd::visibility(bool hidden) {
  if (hidden == paused_) return;
  paused_ = hidden;
  queued_.push_back([hidden](Events& sink) { sink.applicationPause(hidden); });
}

}  // namespace ripen::app
