#pragma once

#include <memory>

#include "app/render/TextRenderer.h"

namespace ripen::app {

// The best text renderer this build has: SDL2_ttf with the DejaVu fonts when present, else one
// that draws no text. Front ends are handed the one they draw with.
std::unique_ptr<TextRenderer> makeTextRenderer();

}  // namespace ripen::app
