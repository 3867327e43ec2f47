#pragma once

#include <memory>
#include <string>

#include "app/render/TextRenderer.h"

namespace ripen::app {

// Text through SDL2_ttf with the DejaVu fonts (RIPEN_FONT_DIR overrides their folder).
// Works without a display. Rendered texts are cached by content and style.
class TtfTextRenderer final : public TextRenderer {
 public:
  // Null, with a log line, when SDL2_ttf or the fonts cannot be loaded.
  static std::unique_ptr<TtfTextRenderer> open();
  ~TtfTextRenderer() override;

  std::shared_ptr<const AlphaMask> render(const std::string& utf8, int pixelSize, int wrapWidth, bool bold,
                                          TextRun::Align lineAlign) override;

 private:
  struct Fonts;
  explicit TtfTextRenderer(std::unique_ptr<Fonts> fonts);
  std::unique_ptr<Fonts> fonts_;
};

}  // namespace ripen::app
