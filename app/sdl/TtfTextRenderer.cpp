/*
 * Turns styled UTF-8 text into alpha masks through SDL2_ttf. A request resolves its style to an
 * open face, looks for a cached mask and otherwise rasterises the text and copies out its
 * coverage. Faces, cache and the set of already logged problems live in one Fonts object, built
 * only after TTF_Init has succeeded. A frame counter ties the calls together: frameStarts advances
 * it, render stamps the entries it serves, and forgetUndrawn drops entries without the current
 * stamp.
 */
#include "app/sdl/TtfTextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/log/Debug.h"

namespace ripen::app {

namespace {

// Reaching this many entries empties the whole cache; there is no eviction by age.
constexpr std::size_t kCacheLimit = 512;
constexpr int kMaxPixelSize = 512;

int wrapAlignOf(TextRun::Align align) {
  switch (align) {
    case TextRun::Align::Start: return TTF_WRAPPED_ALIGN_LEFT;
    case TextRun::Align::End: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextRun::Align::Center: break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

// Reads four bytes per pixel, which fits the 32-bit surfaces that blended rendering returns.
// Source rows are pitch bytes apart and may be padded, while the mask is packed: with width 10,
// the pixel at x 3, y 2 lands at index 23.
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

// The code point starting at `at`, moving `at` past it; U+FFFD for bytes that are not UTF-8.
std::uint32_t nextCodePoint(const std::string& utf8, std::size_t& at) {
  // The caller guarantees `at` is inside the string. The lead byte gives the number of
  // continuation bytes and how many of its own bits count: E2 82 AC has two, keeps 0x2 of the
  // lead, then grows to 0x82 and 0x20AC.
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  int continuation = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (lead >= 0x80 && continuation == 0) return 0xFFFD;
  std::uint32_t code = continuation == 0 ? lead : lead & (0x3Fu >> continuation);
  for (; continuation > 0; --continuation) {
    // The offending byte is not consumed, so the next call decodes it as a start of its own.
    if (at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80) return 0xFFFD;
    code = (code << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3Fu);
  }
  return code;
}

bool hasEveryGlyph(TTF_Font* face, const std::string& utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const std::uint32_t code = nextCodePoint(utf8, at);
    // Control characters such as line breaks need no glyph. Malformed bytes arrive as U+FFFD, so
    // they ask for that glyph.
    if (code >= 0x20 && !TTF_GlyphIsProvided32(face, code)) return false;
  }
  return true;
}

}  // namespace

struct TtfTextRenderer::Fonts {
  explicit Fonts(engine::FontResources& fontResources) : resources(fontResources) {}
  ~Fonts() {
    // Faces have to be closed before TTF_Quit, which balances the TTF_Init in open().
    for (const auto& [file, face] : faces) {
      if (face) TTF_CloseFont(face);
    }
    TTF_Quit();
  }

  // The face of a font file, opened on first use; null (logged once) when it does not open.
  TTF_Font* face(const std::string& file) {
    // The null goes in first and stays if opening fails, so a bad file is neither retried nor
    // logged again.
    const auto [found, added] = faces.try_emplace(file, nullptr);
    if (added) {
      // The size here is provisional; render sets the real one before each drawing.
      found->second = TTF_OpenFont(file.c_str(), 16);
      if (!found->second) engine::Debug::LogWarning("Font file " + file + " does not open: " + TTF_GetError());
    }
    return found->second;
  }

  // Bold falls back to the regular file, which open() has already required to load.
  TTF_Font* fallbackFace(bool bold) {
    if (TTF_Font* own = face(resources.fallback().file(bold))) return own;
    return face(resources.fallback().file(false));
  }

  // The face of a font resource, the fallback's for a name the resources lack.
  TTF_Font* faceOf(const std::string& name, bool bold) {
    if (name.empty()) return fallbackFace(bold);
    const auto font = resources.Load(name);
    if (!font) {
      reportOnce("name " + name, "Unknown font resource '" + name + "'; drawing in the default font");
      return fallbackFace(bold);
    }
    // A known font whose file does not open goes straight to the fallback font, in the same weight
    // where possible.
    if (TTF_Font* own = face(font->file(bold))) return own;
    return fallbackFace(bold);
  }

  void reportOnce(const std::string& what, const std::string& line) {
    // `what` identifies the problem, not the line logged. The callers' "name " and "glyphs "
    // prefixes keep two different problems of one font apart.
    if (reported.insert(what).second) engine::Debug::LogWarning(line);
  }

  engine::FontResources& resources;
  std::unordered_map<std::string, TTF_Font*> faces;
  std::unordered_set<std::string> reported;
  struct Rendered {
    std::shared_ptr<const AlphaMask> mask;
    std::uint64_t frame = 0;  // the latest frame that drew it
  };
  std::unordered_map<std::string, Rendered> cache;
  std::uint64_t frame = 0;
};

std::unique_ptr<TtfTextRenderer> TtfTextRenderer::open(engine::FontResources& fonts) {
  if (TTF_Init() != 0) {
    engine::Debug::LogWarning(std::string("text disabled: SDL2_ttf: ") + TTF_GetError());
    return nullptr;
  }
  auto loaded = std::make_unique<Fonts>(fonts);
  // Returning here destroys `loaded`, whose destructor also undoes the TTF_Init above.
  if (!loaded->face(fonts.fallback().file(false))) {
    engine::Debug::LogWarning("text disabled: no font " + fonts.fallback().file(false));
    return nullptr;
  }
  return std::unique_ptr<TtfTextRenderer>(new TtfTextRenderer(std::move(loaded)));
}

TtfTextRenderer::TtfTextRenderer(std::unique_ptr<Fonts> fonts) : fonts_(std::move(fonts)) {}

TtfTextRenderer::~TtfTextRenderer() = default;

bool TtfTextRenderer::covers(const std::string& font, bool bold, const std::string& utf8) {
  return hasEveryGlyph(fonts_->faceOf(font, bold), utf8);
}

std::shared_ptr<const AlphaMask> TtfTextRenderer::render(const std::string& utf8, const TextStyle& style) {
  if (utf8.empty() || style.pixelSize <= 0) return nullptr;
  const int pixelSize = std::min(style.pixelSize, kMaxPixelSize);
  // With a wrap width of 0, SDL2_ttf breaks only at the text's own line breaks.
  const int wrapWidth = std::max(style.wrapWidth, 0);
  // Faces live as long as the renderer, so their addresses tell them apart in the cache.
  TTF_Font* face = fonts_->faceOf(style.font, style.bold);
  // The text comes last, so a '|' inside it cannot be mistaken for a separator. The face is the
  // one the style asked for, before any swap for missing glyphs, so a swapped text is found again
  // without repeating the glyph check.
  std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(face)) + '|' + std::to_string(pixelSize) + '|' +
                    std::to_string(wrapWidth) + '|' + std::to_string(static_cast<int>(style.lineAlign)) + '|' + utf8;
  if (auto found = fonts_->cache.find(key); found != fonts_->cache.end()) {
    // Without a new stamp on a hit, forgetUndrawn would drop a text that is still on screen.
    found->second.frame = fonts_->frame;
    return found->second.mask;
  }

  if (!hasEveryGlyph(face, utf8)) {
    TTF_Font* fallback = fonts_->fallbackFace(style.bold);
    // The swap is for the whole text and only when the fallback has every glyph; otherwise the
    // original face draws what it can.
    if (fallback != face && hasEveryGlyph(fallback, utf8)) {
      fonts_->reportOnce("glyphs " + style.font, "Font '" + style.font + "' lacks characters of \"" + utf8 +
                                                     "\"; such texts are drawn in the default font");
      face = fallback;
    }
  }
  // Size and alignment are state of the shared face, left over from whichever text used it last,
  // so both are set before every rasterising.
  TTF_SetFontSize(face, pixelSize);
  TTF_SetFontWrappedAlign(face, wrapAlignOf(style.lineAlign));
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(face, utf8.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
  if (!surface) return nullptr;  // nothing drawable (blank text or glyphs no font has)
  std::shared_ptr<const AlphaMask> mask = coverageOf(surface);
  SDL_FreeSurface(surface);
  // Masks already handed out survive the clearing, because their holders share ownership.
  if (fonts_->cache.size() >= kCacheLimit) fonts_->cache.clear();
  fonts_->cache.emplace(std::move(key), Fonts::Rendered{mask, fonts_->frame});
  return mask;
}

void TtfTextRenderer::frameStarts() { ++fonts_->frame; }

void TtfTextRenderer::forgetUndrawn() {
  // With the counter at 7, entries stamped 7 stay and those stamped 6 go. Called between
  // frameStarts and the frame's drawing, this would empty the cache.
  std::erase_if(fonts_->cache, [this](const auto& entry) { return entry.second.frame != fonts_->frame; });
}

}  // namespace ripen::app
