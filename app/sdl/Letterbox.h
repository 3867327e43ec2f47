#pragma once

namespace ripen::app {

// Where the game's portrait picture stands in a window of any size: the largest rectangle of
// the game's aspect ratio that fits, centred, with bars on the two other sides. Window pixels
// map to game pixels by the rectangle's offset.
struct Letterbox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  // The box for a window of windowWidth x windowHeight pixels and a game of aspectWidth x
  // aspectHeight (any units); at least one pixel each way.
  static Letterbox fit(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight);
};

}  // namespace ripen::app
