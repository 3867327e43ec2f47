#include "engine/render/Picture.h"

#include <algorithm>
#include <cstring>
#include <numeric>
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

std::vector<int> identity(int count) {
  std::vector<int> sources(static_cast<std::size_t>(count));
  std::iota(sources.begin(), sources.end(), 0);
  return sources;
}

}  // namespace

Picture::Picture(int width, int height) {
  if (!validSize(width, height)) {
    Debug::LogError("Picture: size " + describe(width, height) + " is out of range; the picture stays empty");
    return;
  }
  width_ = width;
  height_ = height;
  storedWidth_ = width;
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
  storedWidth_ = width;
  rgba_ = std::move(rgba);
  columns_.clear();
  rows_.clear();
  return true;
}

void Picture::fold() {
  if (empty() || !rows_.empty()) return;
  foldRows();
  foldColumns();
  rgba_.shrink_to_fit();
}

void Picture::foldRows() {
  const std::size_t rowBytes = byteCount(storedWidth_, 1);
  rows_ = identity(height_);
  std::size_t kept = 0;
  for (int y = 1; y < height_; ++y) {
    const std::uint8_t* row = rgba_.data() + static_cast<std::size_t>(y) * rowBytes;
    if (std::memcmp(row, rgba_.data() + kept * rowBytes, rowBytes) != 0) {
      ++kept;
      std::memmove(rgba_.data() + kept * rowBytes, row, rowBytes);
    }
    rows_[static_cast<std::size_t>(y)] = static_cast<int>(kept);
  }
  rgba_.resize((kept + 1) * rowBytes);
}

void Picture::foldColumns() {
  const std::size_t storedRows = rgba_.size() / byteCount(storedWidth_, 1);
  const auto columnEquals = [&](int a, int b) {
    for (std::size_t y = 0; y < storedRows; ++y) {
      const std::uint8_t* row = rgba_.data() + y * byteCount(storedWidth_, 1);
      if (std::memcmp(row + a * 4, row + b * 4, 4) != 0) return false;
    }
    return true;
  };
  columns_ = identity(width_);
  std::vector<int> keptColumns{0};
  for (int x = 1; x < width_; ++x) {
    if (!columnEquals(x, keptColumns.back())) keptColumns.push_back(x);
    columns_[static_cast<std::size_t>(x)] = static_cast<int>(keptColumns.size()) - 1;
  }
  const int keptWidth = static_cast<int>(keptColumns.size());
  std::vector<std::uint8_t> folded(storedRows * byteCount(keptWidth, 1));
  for (std::size_t y = 0; y < storedRows; ++y) {
    const std::uint8_t* from = rgba_.data() + y * byteCount(storedWidth_, 1);
    std::uint8_t* to = folded.data() + y * byteCount(keptWidth, 1);
    for (const int x : keptColumns) to = std::copy_n(from + x * 4, 4, to);
  }
  storedWidth_ = keptWidth;
  rgba_ = std::move(folded);
}

Color Picture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const auto column = static_cast<std::size_t>(columns_.empty() ? x : columns_[static_cast<std::size_t>(x)]);
  const auto row = static_cast<std::size_t>(rows_.empty() ? y : rows_[static_cast<std::size_t>(y)]);
  const std::size_t at = (row * static_cast<std::size_t>(storedWidth_) + column) * 4;
  return Color::rgb(rgba_[at], rgba_[at + 1], rgba_[at + 2], rgba_[at + 3]);
}

}  // namespace engine
