#pragma once

#include <cstdint>
#include <vector>

namespace ripen::app {

// Coverage of rendered text, one byte per pixel, rows top to bottom.
struct AlphaMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;

  std::uint8_t at(int x, int y) const { return alpha[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace ripen::app
