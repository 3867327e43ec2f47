#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace ripen::content {

// The full-screen clip of our own that stands for a rewarded video while the ad network plays
// one: three tiles ripen into one, again and again, under the game's name, with the seconds
// left and a close control (the back key closes it too). It shows while the ads controller
// reports a video playing and draws over the whole interface:
//
//   AdClip           its own canvas, above the interface; this component
//     Screen         shown while a video plays: the backdrop takes every touch
//       Title, Tiles (Tile0, Tile1, Tile2, Ripe), Countdown (Count), TimeBar, Close
class AdClipScreen final : public engine::Component {
 public:
  static constexpr const char* kName = "AdClip";
  // One ripening of the tiles, looped.
  static constexpr float kLoopSeconds = 2.0f;

  static void build(engine::World& world, engine::GameObject& managers);

  void Update() override;

  engine::GameObject* screen = nullptr;
  engine::ComponentRef<engine::Text> countdown;
  engine::ComponentRef<engine::Image> timeBar;
  std::array<engine::GameObject*, 3> tiles{};
  engine::GameObject* ripe = nullptr;

 private:
  void animate(float seconds);

  double shownAt_ = 0;
};

}  // namespace ripen::content
