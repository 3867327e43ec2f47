#pragma once

namespace engine {
class World;
}

namespace ripen::content {

// A small scene that shows every drawing and input path of the front ends until the game's
// own scenes exist: the seven tile shapes, a tweened shape that makes a round at the start
// and on every click, an animated shape (an animator
// with a controller built here) that blips on every click, a button that changes a label, a
// toggle, filled images and a picture.
//
//   Main Camera
//   Tiles/Dot, Line, Triangle, Rectangle, Pentagon, Hexagon, E
//   Mover                 DemoMover: there and back by a tween sequence
//   Animated              Animator "DemoPulse" (Idle, Lit, Pulse), AudioSource (a blip), DemoController
//   Canvas/Title, Label, Button/Text, Toggle/Checkmark, Toggle/Text, Bar, Ring, Picture
class DemoScene {
 public:
  static constexpr const char* kName = "demo";

  // Builds the scene's objects into the world (inside one batch, so every Awake sees them all).
  static void build(engine::World& world);
};

}  // namespace ripen::content
