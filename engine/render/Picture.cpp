#include "engine/render/Picture.h"

#include <string>

#include "engine/log/Debug.h"

namespace engine {

namespace {

bool validSize(int width, int height) {
  return width >= 0 && height >= 0 && width <= Picture::kMaxEdge && height <= Picture::kMaxEdge;
}

std::string describe(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

std::size_t byteCount(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

Picture::Picture(int width, int height) {
  if (!validSize(width, height)) {
    Debug::LogError("Picture: size " + describe(width, height) + " is out of range; the picture stays empty");
    return;
  }
  width_ = width;
  height_ = height;
  rgba_.assign(byteCount(width, height), 0);
}

bool Picture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  if (!validSize(width, height)) {
    Debug::LogError("Picture: size " + describe(width, height) + " is out of range; the picture is unchanged");
    return false;
  }
  if (rgba.size() != byteCount(width, height)) {
    Debug::LogError("Picture: " + std::to_string(rgba.size()) + " bytes do not make " + describe(width, height) +
                    " RGBA pixels; the picture is unchanged");
    return false;
  }
  width_ = width;
  height_ = height;
  rgba_ = std::move(rgba);
  return true;
}

Color Picture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return Color::rgb(rgba_[at], rgba_[at + 1], rgba_[at + 2], rgba_[at + 3]);
}

}  // namespace engine
