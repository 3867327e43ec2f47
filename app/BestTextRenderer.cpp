/*
 * Tries the font renderer first in SDL builds and otherwise falls back, so the caller never
 * receives null.
 */
#include "app/BestTextRenderer.h"

#include "app/render/NoTextRenderer.h"

#if RIPEN_WITH_SDL
#include "app/sdl/TtfTextRenderer.h"
#endif

namespace ripen::app {

std::unique_ptr<TextRenderer> makeTextRenderer() {
#if RIPEN_WITH_SDL
  if (auto ttf = TtfTextRenderer::open()) return ttf;
#endif
  return std::make_unique<NoTextRenderer>();
}

}  // namespace ripen::app
