#pragma once

#include <string>
#include <utility>

namespace engine {

// A loaded font resource: its resource name (what labels carry, see Text::font) and the font
// files of its regular and bold faces.
class Font {
 public:
  Font(std::string name, std::string regularFile, std::string boldFile)
      : name_(std::move(name)), regular_(std::move(regularFile)), bold_(std::move(boldFile)) {}

  const std::string& name() const { return name_; }
  const std::string& file(bool bold) const { return bold ? bold_ : regular_; }

 private:
  std::string name_;
  std::string regular_;
  std::string bold_;
};

}  // namespace engine
