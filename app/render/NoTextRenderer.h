#pragma once

#include "app/render/TextRenderer.h"

namespace ripen::app {

// Draws no text at all (builds without a font library).
class NoTextRenderer final : public TextRenderer {
 public:
  std::shared_ptr<const AlphaMask> render(const std::string&, const TextStyle&) override { return nullptr; }
};

}  // namespace ripen::app
