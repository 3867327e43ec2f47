#pragma once

#include "content/PlayPalette.h"
#include "engine/core/Vector.h"
#include "engine/render/Color.h"

namespace ripen::content {

// Where the play scene's interface meets its world, in canvas units of the 540 x 960 portrait
// reference (the canvas matches the width), and the interface's colours, taken from the play
// scene's palette.
struct InterfaceLayout {
  static constexpr engine::Vector2 kReference{540, 960};
  // The centre of board cell (0, 0) and the cell pitch: the camera shows 80 pixels a unit.
  static constexpr engine::Vector2 kFirstCell{110, 280};
  static constexpr float kCellPitch = 80;
  static constexpr engine::Vector2 kBoardCentre{270, 440};
  static constexpr engine::Vector2 kNextPiece{270, 800};

  static constexpr engine::Color kPaper = PlayPalette::kBackground;
  static constexpr engine::Color kCard = PlayPalette::kHintButton;
  static constexpr engine::Color kInk = PlayPalette::kHintInk;
  static constexpr engine::Color kSoftInk = engine::Color::rgb(122, 108, 140);
  static constexpr engine::Color kOnInk = PlayPalette::kHintButton;
  static constexpr engine::Color kPrimary = PlayPalette::kHintInk;
  static constexpr engine::Color kSecondary = engine::Color::rgb(111, 168, 160);
  static constexpr engine::Color kSand = PlayPalette::kBoardFrame;
  static constexpr engine::Color kTrack = PlayPalette::kCell;
  static constexpr engine::Color kGold = engine::Color::rgb(226, 172, 64);
  static constexpr engine::Color kMark = PlayPalette::kMark;
  static constexpr engine::Color kArmed = PlayPalette::kTiles[6].ink;
  static constexpr engine::Color kBackdrop = engine::Color::rgb(46, 36, 58);
  static constexpr engine::Color kCanRipen = engine::Color::rgb(242, 210, 122, 150);
  // The frame round the control the keyboard's focus is on.
  static constexpr engine::Color kFocus = engine::Color::rgb(236, 112, 36);
  static constexpr engine::Color kBlocked = engine::Color::rgb(60, 50, 40, 130);
};

}  // namespace ripen::content
