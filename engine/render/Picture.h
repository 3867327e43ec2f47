#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

// A picture in memory: width x height pixels of R, G, B, A bytes, rows from top to bottom.
// Images use one as their sprite, raw images show one (downloaded profile pictures).
// A picture may be kept folded: each distinct row and column stored once (the straight middle of
// a box, the mirrored halves of a round shape), with each row and column of the picture naming
// the stored one that holds its pixels.
class Picture {
 public:
  static constexpr int kMaxEdge = 16384;

  Picture() = default;
  // A transparent picture; a size out of range is logged and gives an empty picture.
  Picture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // The stored pixels: storedWidth() columns per row, as many rows as rowSources() names.
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  int storedWidth() const { return storedWidth_; }
  // The stored column of each of the width() columns and the stored row of each of the
  // height() rows; empty while the picture is not folded.
  const std::vector<int>& columnSources() const { return columns_; }
  const std::vector<int>& rowSources() const { return rows_; }

  // Replaces size and pixels, unfolded. A size out of range or a byte count other than
  // width * height * 4 is logged and leaves the picture unchanged (false).
  bool setPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // Stores each distinct row, then each distinct column, once; every pixel stays.
  void fold();
  // Makes a larger picture of this one's columns and rows, kept folded: column x of the result
  // shows column columns[x] and row y row rows[y]. Where each column and row first shows up in
  // order (every entry at most one more than the largest before it), the result is stored as
  // fold() would store the unfolded larger picture. An empty list, an entry outside the picture
  // or a size out of range is logged and leaves the picture unchanged (false).
  bool repeat(const std::vector<int>& columns, const std::vector<int>& rows);
  // The pixel at (x, y); clear outside the picture.
  Color pixel(int x, int y) const;
  // Names what the picture holds: a new number, never given before to any picture, each time
  // its pixels or their layout change. Front ends that keep what they drew compare it.
  std::uint64_t version() const { return version_; }

 private:
  void foldRows();
  void foldColumns();
  void changed();

  int width_ = 0;
  int height_ = 0;
  int storedWidth_ = 0;
  std::vector<std::uint8_t> rgba_;
  std::vector<int> columns_;
  std::vector<int> rows_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
