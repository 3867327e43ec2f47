#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A text label laid out in its rectangle (lines wrap at its width). Not a raycast target
// unless asked, so that labels over the board or on buttons do not swallow touches.
class Text : public Graphic {
 public:
  enum class Align { Start, Center, End };  // left/top, centre, right/bottom

  explicit Text(std::string text = {}) : Graphic(false), text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  // Canvas units; a value that is not a positive finite number is logged and ignored.
  float fontSize() const { return fontSize_; }
  void setFontSize(float size);
  // The size in screen pixels at the object's current scale.
  float pixelSize() const;
  // A font resource name (FontResources, e.g. "fonts/ACQuinfo"); empty, or a name the
  // resource table lacks, draws in the default font.
  const std::string& font() const { return font_; }
  void setFont(std::string font) { font_ = std::move(font); }
  bool bold() const { return bold_; }
  void setBold(bool bold) { bold_ = bold; }
  Align horizontalAlign() const { return horizontal_; }
  Align verticalAlign() const { return vertical_; }
  void setAlignment(Align horizontal, Align vertical);

 private:
  std::string text_;
  float fontSize_ = 24;
  std::string font_;
  bool bold_ = false;
  Align horizontal_ = Align::Center;
  Align vertical_ = Align::Center;
};

}  // namespace engine
