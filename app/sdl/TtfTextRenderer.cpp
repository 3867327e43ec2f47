#include "app/sdl/TtfTextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "engine/log/Debug.h"

namespace ripen::app {

namespace {

constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";
constexpr std::size_t kCacheLimit = 512;
constexpr int kMaxPixelSize = 512;

std::string fontDir() {
  const char* dir = std::getenv("RIPEN_FONT_DIR");
  return dir && *dir ? dir : kDefaultFontDir;
}

int wrapAlignOf(TextRun::Align align) {
  switch (align) {
    case TextRun::Align::Start: return TTF_WRAPPED_ALIGN_LEFT;
    case TextRun::Align::End: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextRun::Align::Center: break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

std::shared_ptr<AlphaMask> coverageOf(SDL_Surface* surface) {
  auto mask = std::make_shared<AlphaMask>();
  mask->width = surface->w;
  mask->height = surface->h;
  mask->alpha.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
  SDL_LockSurface(surface);
  const SDL_PixelFormat* format = surface->format;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      Uint32 pixel = 0;
      SDL_memcpy(&pixel, row + x * 4, 4);
      mask->alpha[static_cast<std::size_t>(y) * surface->w + x] =
          static_cast<std::uint8_t>((pixel & format->Amask) >> format->Ashift);
    }
  }
  SDL_UnlockSurface(surface);
  return mask;
}

}  // namespace

struct TtfTextRenderer::Fonts {
  TTF_Font* regular = nullptr;
  TTF_Font* bold = nullptr;
  std::unordered_map<std::string, std::shared_ptr<const AlphaMask>> cache;

  ~Fonts() {
    if (regular) TTF_CloseFont(regular);
    if (bold) TTF_CloseFont(bold);
    TTF_Quit();
  }
};

std::unique_ptr<TtfTextRenderer> TtfTextRenderer::open() {
  if (TTF_Init() != 0) {
    engine::Debug::LogWarning(std::string("text disabled: SDL2_ttf: ") + TTF_GetError());
    return nullptr;
  }
  auto fonts = std::make_unique<Fonts>();
  const std::string dir = fontDir();
  fonts->regular = TTF_OpenFont((dir + "/DejaVuSans.ttf").c_str(), 16);
  fonts->bold = TTF_OpenFont((dir + "/DejaVuSans-Bold.ttf").c_str(), 16);
  if (!fonts->regular) {
    engine::Debug::LogWarning("text disabled: no font DejaVuSans.ttf in " + dir);
    return nullptr;
  }
  return std::unique_ptr<TtfTextRenderer>(new TtfTextRenderer(std::move(fonts)));
}

TtfTextRenderer::TtfTextRenderer(std::unique_ptr<Fonts> fonts) : fonts_(std::move(fonts)) {}

TtfTextRenderer::~TtfTextRenderer() = default;

std::shared_ptr<const AlphaMask> TtfTextRenderer::render(const std::string& utf8, int pixelSize, int wrapWidth,
                                                         bool bold, TextRun::Align lineAlign) {
  if (utf8.empty() || pixelSize <= 0) return nullptr;
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  wrapWidth = std::max(wrapWidth, 0);
  TTF_Font* font = bold && fonts_->bold ? fonts_->bold : fonts_->regular;
  std::string key = std::to_string(pixelSize) + '|' + std::to_string(wrapWidth) + '|' + (bold ? 'b' : 'r') +
                    std::to_string(static_cast<int>(lineAlign)) + '|' + utf8;
  if (auto found = fonts_->cache.find(key); found != fonts_->cache.end()) return found->second;

  TTF_SetFontSize(font, pixelSize);
  TTF_SetFontWrappedAlign(font, wrapAlignOf(lineAlign));
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
  if (!surface) return nullptr;  // nothing drawable (blank text or glyphs the font lacks)
  std::shared_ptr<const AlphaMask> mask = coverageOf(surface);
  SDL_FreeSurface(surface);
  if (fonts_->cache.size() >= kCacheLimit) fonts_->cache.clear();
  fonts_->cache.emplace(std::move(key), mask);
  return mask;
}

}  // namespace ripen::app
