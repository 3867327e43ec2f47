#pragma once

#include "engine/render/Color.h"

namespace ripen::content {

// What the two intro clips share: their frame format, and the colours through which one
// fades into the other.
struct IntroStyle {
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;
  static constexpr float kFrameRate = 30;

  static constexpr engine::Color kDusk = engine::Color::rgb(16, 16, 28);
  static constexpr engine::Color kNightTop = engine::Color::rgb(26, 28, 46);
  static constexpr engine::Color kNightBottom = engine::Color::rgb(44, 38, 70);
  static constexpr engine::Color kGold = engine::Color::rgb(234, 192, 112);
  static constexpr engine::Color kCream = engine::Color::rgb(246, 238, 218);
};

}  // namespace ripen::content
