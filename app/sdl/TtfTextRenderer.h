#pragma once

#include <memory>
#include <string>

#include "app/render/TextRenderer.h"
#include "engine/ui/FontResources.h"

namespace ripen::app {

// Text through SDL2_ttf, each text in the font its style names (a font resource, see
// engine::FontResources), DejaVu Sans when it names none or an unknown one. A text with
// characters its font lacks is drawn in DejaVu Sans when that has them all. Works without a
// display. Rendered texts are cached by content and style, each with the last frame that drew it.
class TtfTextRenderer final : public TextRenderer {
 public:
  // Null, with a log line, when SDL2_ttf or the fallback font cannot be loaded.
  static std::unique_ptr<TtfTextRenderer> open(engine::FontResources& fonts = engine::FontResources::builtIn());
  ~TtfTextRenderer() override;

  std::shared_ptr<const AlphaMask> render(const std::string& utf8, const TextStyle& style) override;
  void frameStarts() override;
  void forgetUndrawn() override;
  // Whether the face that draws the font resource `font` has every character of the text,
  // before any fallback for missing characters; line breaks need none.
  bool covers(const std::string& font, bool bold, const std::string& utf8);

 private:
  struct Fonts;
  explicit TtfTextRenderer(std::unique_ptr<Fonts> fonts);
  std::unique_ptr<Fonts> fonts_;
};

}  // namespace ripen::app
