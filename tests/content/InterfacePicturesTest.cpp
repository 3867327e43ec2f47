#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/InterfacePictures.h"

namespace {

using ripen::content::InterfacePictures;

// Every pixel of the picture, unfolded, rows from the top.
std::vector<std::uint8_t> unfolded(const engine::Picture& picture) {
  const auto& columns = picture.columnSources();
  const auto& rows = picture.rowSources();
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()) * 4);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const std::size_t row = rows.empty() ? static_cast<std::size_t>(y) : static_cast<std::size_t>(rows[static_cast<std::size_t>(y)]);
      const std::size_t column = columns.empty() ? static_cast<std::size_t>(x) : static_cast<std::size_t>(columns[static_cast<std::size_t>(x)]);
      const std::size_t at = (row * static_cast<std::size_t>(picture.storedWidth()) + column) * 4;
      out.insert(out.end(), picture.pixels().begin() + static_cast<std::ptrdiff_t>(at),
                 picture.pixels().begin() + static_cast<std::ptrdiff_t>(at + 4));
    }
  }
  return out;
}

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

struct Drawn {
  const char* name;
  std::shared_ptr<const engine::Picture> (*draw)();
  int width;
  int height;
  const char* digest;
};

// The digests are those of the pictures painted pixel by pixel over the whole picture: painting
// only the corners and edges of a box, only within each shape's bounds, and taking the pixels
// next to one far inside or outside a shape as covered like it must not change one.
TEST(InterfacePicturesTest, EachPictureShowsThePixelsPaintedOverItsWholeArea) {
  const Drawn cases[] = {
      {"popup card", [] { return InterfacePictures::roundedBox(480, 760, 28, true); }, 960, 1520, "f1c6c51f72f116bd"},
      {"wide button", [] { return InterfacePictures::roundedBox(300, 80, 22, true); }, 600, 160, "e8aff873f0995915"},
      {"round button", [] { return InterfacePictures::roundedBox(64, 64, 32, true); }, 128, 128, "96925de1f153b645"},
      {"flat bar", [] { return InterfacePictures::roundedBox(360, 18, 9, false); }, 720, 36, "d4be266837cc8905"},
      {"odd sizes", [] { return InterfacePictures::roundedBox(101, 37, 10, true); }, 202, 74, "d0e2f03db0e120f5"},
      {"radius past the middle", [] { return InterfacePictures::roundedBox(40, 20, 22, false); }, 80, 40, "5a330a5efdac02d5"},
      {"no radius", [] { return InterfacePictures::roundedBox(30, 20, 0, true); }, 60, 40, "526a715eea7abb65"},
      {"switch on", [] { return InterfacePictures::switchPill(88, 48, true); }, 176, 96, "37d64b86f6a3485d"},
      {"switch off", [] { return InterfacePictures::switchPill(88, 48, false); }, 176, 96, "76504de707b55095"},
      {"tutorial drag", [] { return InterfacePictures::tutorial(1); }, 800, 240, "f4b233e7359e06fd"},
      {"tutorial ripen", [] { return InterfacePictures::tutorial(2); }, 800, 240, "0317d2e22aad0ce5"},
      {"tutorial turn", [] { return InterfacePictures::tutorial(3); }, 800, 240, "52536fbb015a825a"},
      {"tile 1", [] { return InterfacePictures::tile(1); }, 64, 64, "ec5fd0051772fdf5"},
      {"tile 2", [] { return InterfacePictures::tile(2); }, 64, 64, "812a5a98e548fc6d"},
      {"tile 3", [] { return InterfacePictures::tile(3); }, 64, 64, "5f792829aef48a45"},
      {"tile 4", [] { return InterfacePictures::tile(4); }, 64, 64, "fc422b11284d828d"},
      {"tile 5", [] { return InterfacePictures::tile(5); }, 64, 64, "f86e755e6909ddbd"},
      {"tile 6", [] { return InterfacePictures::tile(6); }, 64, 64, "a8e33ce299b7a26d"},
      {"tile 7", [] { return InterfacePictures::tile(7); }, 64, 64, "a1d1d35d2461bbad"},
  };
  for (const Drawn& c : cases) {
    const auto picture = c.draw();
    EXPECT_EQ(picture->width(), c.width) << c.name;
    EXPECT_EQ(picture->height(), c.height) << c.name;
    EXPECT_EQ(hex(fnv1a(unfolded(*picture))), c.digest) << c.name;
  }
}

}  // namespace
