#pragma once

#include <memory>
#include <utility>

#include "app/render/TextRenderer.h"
#include "app/session/FrontEnd.h"

namespace ripen::app {

// The front end of headless runs: a fixed size, no events, frames kept by nobody.
class HeadlessFrontEnd final : public FrontEnd {
 public:
  HeadlessFrontEnd(int width, int height, std::unique_ptr<TextRenderer> text)
      : width_(width), height_(height), text_(std::move(text)) {}

  int width() const override { return width_; }
  int height() const override { return height_; }
  void pollEvents(Events&) override {}
  void present(const PixelBuffer&) override {}
  TextRenderer& text() override { return *text_; }

 private:
  int width_;
  int height_;
  std::unique_ptr<TextRenderer> text_;
};

}  // namespace ripen::app
