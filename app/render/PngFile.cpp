/*
 * Writes and reads PNG files through libpng's simplified API, always as 8-bit RGBA to match
 * PixelBuffer's layout. Failures come back as text in `error`.
 */
#include "app/render/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstring>

#include "platform/FileReplacer.h"

namespace ripen::app {

namespace {

// The picture as PNG into an open file; false with libpng's reason (and the system's, for a
// failed write) when it cannot.
bool encode(const PixelBuffer& picture, std::FILE* file, std::string& reason) {
  png_image image;
  // libpng expects a zeroed structure with the version set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width());
  image.height = static_cast<png_uint_32>(picture.height());
  image.format = PNG_FORMAT_RGBA;
  // Cleared first, so that a value found after a failure was set during this write and not left
  // over.
  errno = 0;
  if (png_image_write_to_stdio(&image, file, 0, picture.data(), picture.pitch(), nullptr)) return true;
  reason = image.message;
  if (errno != 0) reason += std::string(": ") + std::strerror(errno);
  png_image_free(&image);
  return false;
}

}  // namespace

bool PngFile::write(const std::string& path, const PixelBuffer& picture, std::string& error) {
  // Refused before the file replacer is involved, so the target path is not touched.
  if (picture.empty()) {
    error = "empty picture";
    return false;
  }
  return platform::FileReplacer::write(
      path, [&](std::FILE* file, std::string& reason) { return encode(picture, file, reason); }, error);
}

std::optional<PixelBuffer> PngFile::read(const std::string& path, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  // Checked on the header, before the pixel buffer is allocated; at the limit that buffer takes
  // 16384 x 16384 x 4 bytes, 1 GiB.
  constexpr png_uint_32 kMaxEdge = 16384;
  if (image.width > kMaxEdge || image.height > kMaxEdge) {
    error = "picture too large: " + path;
    png_image_free(&image);
    return std::nullopt;
  }
  // Set after the header is read, which fills in the file's own format; libpng then converts to
  // this one while decoding.
  image.format = PNG_FORMAT_RGBA;
  PixelBuffer picture(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, picture.data(), picture.pitch(), nullptr)) {
    error = "cannot decode " + path + ": " + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

}  // namespace ripen::app
