#include "engine/render/Picture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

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

std::atomic<std::uint64_t> lastVersion{0};

}  // namespace

void Picture::changed() { version_ = lastVersion.fetch_add(1, std::memory_order_relaxed) + 1; }

Picture::Picture(int width, int height) {
  if (!validSize(width, height)) {
    Debug::LogError("Picture: size " + describe(width, height) + " is out of range; the picture stays empty");
    return;
  }
  width_ = width;
  height_ = height;
  storedWidth_ = width;
  rgba_.assign(byteCount(width, height), 0);
  changed();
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
  changed();
  return true;
}

void Picture::fold() {
  if (empty() || !rows_.empty()) return;
  foldRows();
  foldColumns();
  changed();
}

void Picture::foldRows() {
  const std::size_t rowBytes = byteCount(storedWidth_, 1);
  std::vector<std::uint8_t> kept;
  std::unordered_map<std::string_view, int> storedAt;
  rows_.assign(static_cast<std::size_t>(height_), 0);
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const std::uint8_t* row = rgba_.data() + y * rowBytes;
    const auto [found, added] =
        storedAt.try_emplace(std::string_view(reinterpret_cast<const char*>(row), rowBytes), static_cast<int>(storedAt.size()));
    if (added) kept.insert(kept.end(), row, row + rowBytes);
    rows_[y] = found->second;
  }
  rgba_ = std::move(kept);
}

void Picture::foldColumns() {
  const std::size_t rowBytes = byteCount(storedWidth_, 1);
  const std::size_t storedRows = rgba_.size() / rowBytes;
  const auto column = [&](int x) {
    std::string pixels;
    pixels.reserve(storedRows * 4);
    for (std::size_t y = 0; y < storedRows; ++y) {
      pixels.append(reinterpret_cast<const char*>(rgba_.data()) + y * rowBytes + static_cast<std::size_t>(x) * 4, 4);
    }
    return pixels;
  };
  std::vector<int> keptColumns;
  std::unordered_map<std::string, int> storedAt;
  columns_.assign(static_cast<std::size_t>(width_), 0);
  for (int x = 0; x < width_; ++x) {
    const auto [found, added] = storedAt.try_emplace(column(x), static_cast<int>(keptColumns.size()));
    if (added) keptColumns.push_back(x);
    columns_[static_cast<std::size_t>(x)] = found->second;
  }
  const int keptWidth = static_cast<int>(keptColumns.size());
  std::vector<std::uint8_t> folded(storedRows * byteCount(keptWidth, 1));
  for (std::size_t y = 0; y < storedRows; ++y) {
    const std::uint8_t* from = rgba_.data() + y * rowBytes;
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
