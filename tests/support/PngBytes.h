#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Picture.h"
#include "platform/PngCodec.h"

// The PNG bytes of a `width` x `height` picture of one colour, for tests that serve or store
// pictures.
inline std::string pngBytes(int width, int height, std::uint8_t red = 200) {
  engine::Picture picture;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = red;
    rgba[i + 1] = 90;
    rgba[i + 2] = 40;
    rgba[i + 3] = 255;
  }
  picture.setPixels(width, height, std::move(rgba));
  std::string error;
  return platform::PngCodec::encode(picture, error).value_or(std::string());
}
