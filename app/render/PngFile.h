#pragma once

#include <optional>
#include <string>

#include "app/render/PixelBuffer.h"

namespace ripen::app {

// Reads and writes RGBA pictures as PNG files (libpng).
class PngFile {
 public:
  // False with a reason in `error` when the file cannot be written; the file that was at
  // `path` is then kept as it was (FileReplacer).
  static bool write(const std::string& path, const PixelBuffer& picture, std::string& error);
  // Empty with a reason in `error` when the file is missing or not a PNG.
  static std::optional<PixelBuffer> read(const std::string& path, std::string& error);
};

}  // namespace ripen::app
