#pragma once

#include <memory>

#include "engine/render/Picture.h"

namespace ripen::content {

// The pictures of the play scene's interface, drawn by code at twice the reference resolution so
// that they stay crisp on a 1080 x 1920 screen: white shapes that images tint, and the three
// tutorial pictures. Each is drawn once per run, shared, and kept folded (a box's straight middle
// is stored once).
class InterfacePictures {
 public:
  static constexpr int kDetail = 2;  // picture pixels per canvas unit

  // A white box of w x h canvas units with rounded corners of `radius`; with `lip` it stands on a
  // grey lip along its lower edge (the tint makes it a darker shade of the box's colour).
  static std::shared_ptr<const engine::Picture> roundedBox(int width, int height, int radius, bool lip);
  // A switch of w x h in its own colours (shown untinted): a teal pill with its knob at the
  // right (on) or a sand one with the knob at the left (off).
  static std::shared_ptr<const engine::Picture> switchPill(int width, int height, bool on);
  // The tutorial's pictures: drag a piece onto the board, three equal tiles ripen, turn the piece.
  static std::shared_ptr<const engine::Picture> tutorial(int step);
  // A tile of value 1 to 7 ("E") as the board shows it, in its colour with its symbol, on a
  // square of kTileSize canvas units.
  static std::shared_ptr<const engine::Picture> tile(int value);
  static constexpr int kTileSize = 32;
  static constexpr int kTutorialWidth = 400;
  static constexpr int kTutorialHeight = 120;
};

}  // namespace ripen::content
