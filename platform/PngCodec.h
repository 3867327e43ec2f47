#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Picture.h"

namespace platform {

// PNG bytes to pictures and back (libpng), in memory.
class PngCodec {
 public:
  // The picture of `bytes`; nothing, with the reason in `error`, when they are not a PNG that
  // decodes or when the picture is wider or taller than `maxEdge`.
  static std::optional<engine::Picture> decode(std::string_view bytes, int maxEdge, std::string& error);
  // The picture as PNG bytes; nothing, with the reason in `error`, for an empty or folded one.
  static std::optional<std::string> encode(const engine::Picture& picture, std::string& error);
};

}  // namespace platform
