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

bool Picture::repeat(const std::vector<int>& columns, const std::vector<int>& rows) {
  const auto within = [](const std::vector<int>& indices, int count) {
    return !indices.empty() && std::all_of(indices.begin(), indices.end(), [count](int i) { return i >= 0 && i < count; });
  };
  const int width = static_cast<int>(std::min<std::size_t>(columns.size(), kMaxEdge + 1));
  const int height = static_cast<int>(std::min<std::size_t>(rows.size(), kMaxEdge + 1));
  if (!validSize(width, height) || !within(columns, width_) || !within(rows, height_)) {
    Debug::LogError("Picture: cannot repeat the columns and rows of a " + describe(width_, height_) + " picture into " +
                    describe(width, height) + "; the picture is unchanged");
    return false;
  }
  fold();
  std::vector<int> columnSources(columns.size());
  std::vector<int> rowSources(rows.size());
  for (std::size_t x = 0; x < columns.size(); ++x) columnSources[x] = columns_[static_cast<std::size_t>(columns[x])];
  for (std::size_t y = 0; y < rows.size(); ++y) rowSources[y] = rows_[static_cast<std::size_t>(rows[y])];
  columns_ = std::move(columnSources);
  rows_ = std::move(rowSources);
  width_ = width;
  height_ = height;
  return true;
}

void Picture::foldRows() {
  const std::size_t rowBytes = byteCount(storedWidth_, 1);
  std::vector<std::uint8_t> kept;
  // The keys are views into rgba_, so it must stay untouched until the loop is done; that is why
  // the distinct rows are gathered in `kept`.
  std::unordered_map<std::string_view, int> storedAt;
  rows_.assign(static_cast<std::size_t>(height_), 0);
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const std::uint8_t* row = rgba_.data() + y * rowBytes;
    // The map's size before the insertion is the next free stored row. Rows A, B, A give rows_ 0,
    // 1, 0 and keep A and B.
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
  const std::size_t columnBytes = storedRows * 4;
  // The stored rows turned on their side: each column's pixels one after the other.
  std::vector<std::uint8_t> byColumn(rgba_.size());
  for (std::size_t y = 0; y < storedRows; ++y) {
    const std::uint8_t* from = rgba_.data() + y * rowBytes;
    for (std::size_t x = 0; x < static_cast<std::size_t>(storedWidth_); ++x) {
      std::copy_n(from + x * 4, 4, byColumn.data() + x * columnBytes + y * 4);
    }
  }
  std::vector<int> keptColumns;
  std::unordered_map<std::string_view, int> storedAt;
  columns_.assign(static_cast<std::size_t>(width_), 0);
  for (int x = 0; x < width_; ++x) {
    const std::string_view column(reinterpret_cast<const char*>(byColumn.data()) + static_cast<std::size_t>(x) * columnBytes, columnBytes);
    const auto [found, added] = storedAt.try_emplace(column, static_cast<int>(keptColumns.size()));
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
  // With storedWidth_ 2, stored row 1 and stored column 0 start at byte (1 * 2 + 0) * 4 = 8.
  const std::size_t at = (row * static_cast<std::size_t>(storedWidth_) + column) * 4;
  return Color::rgb(rgba_[at], rgba_[at + 1], rgba_[at + 2], rgba_[at + 3]);
}

}  // namespace engine
