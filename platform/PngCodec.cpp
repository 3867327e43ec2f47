/*
 * Converts between PNG bytes and RGBA pictures with libpng's simplified interface. Each direction
 * takes two library calls: the first yields the size needed for a buffer, the second fills it. The
 * image record's destructor releases libpng's state on the early returns too.
 */
#include "platform/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

// The image record libpng's simplified interface fills, freed when it goes.
struct PngImage {
  png_image image;
  // libpng expects a zeroed record with the version set before the first call.
  PngImage() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

std::optional<engine::Picture> PngCodec::decode(std::string_view bytes, int maxEdge, std::string& error) {
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
    error = std::string("not a PNG: ") + png.image.message;
    return std::nullopt;
  }
  // The stricter of the two limits applies. Only the header has been read here, so an oversized
  // picture is refused before its pixel buffer is allocated.
  const auto limit = static_cast<png_uint_32>(std::min(maxEdge, engine::Picture::kMaxEdge));
  if (png.image.width > limit || png.image.height > limit) {
    error = "the picture is " + std::to_string(png.image.width) + " x " + std::to_string(png.image.height) +
            ", larger than " + std::to_string(limit) + " x " + std::to_string(limit);
    return std::nullopt;
  }
  // The format must be set before PNG_IMAGE_SIZE, which computes from it: at four bytes a pixel,
  // 100 x 50 needs 20000 bytes.
  png.image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png.image));
  if (!png_image_finish_read(&png.image, nullptr, rgba.data(), 0, nullptr)) {
    error = std::string("the PNG does not decode: ") + png.image.message;
    return std::nullopt;
  }
  engine::Picture picture;
  if (!picture.setPixels(static_cast<int>(png.image.width), static_cast<int>(png.image.height), std::move(rgba))) {
    error = "the PNG's pixels do not make a picture";
    return std::nullopt;
  }
  return picture;
}

std::optional<std::string> PngCodec::encode(const engine::Picture& picture, std::string& error) {
  if (picture.empty() || !picture.rowSources().empty()) {
    error = "only a whole, unfolded picture is encoded";
    return std::nullopt;
  }
  PngImage png;
  png.image.width = static_cast<png_uint_32>(picture.width());
  png.image.height = static_cast<png_uint_32>(picture.height());
  png.image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // This is a macro that takes the addresses of the record and size itself, so both are passed
  // plainly. It encodes once without storing anything, just to learn the size.
  if (!png_image_write_get_memory_size(png.image, size, 0, picture.pixels().data(), 0, nullptr)) {
    error = std::string("cannot encode the picture: ") + png.image.message;
    return std::nullopt;
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&png.image, bytes.data(), &size, 0, picture.pixels().data(), 0, nullptr)) {
    error = std::string("cannot encode the picture: ") + png.image.message;
    return std::nullopt;
  }
  // The second call sets size to the bytes actually written, so the string is cut to that.
  bytes.resize(size);
  return bytes;
}

}  // namespace platform
