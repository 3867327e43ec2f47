#pragma once

namespace engine {
class World;
}

namespace ripen::content {

// The first scene of the game: two videos, the studio's mark and then the title, played by
// CtrlIntro, which loads "main_scene" after them.
//
//   Main Camera   the dusk behind the videos
//   VideoT        VideoPlayer (StudioMarkClip), plays on awake
//   VideoD        VideoPlayer (TitleClip), plays on awake, hidden at the start
//   Intro         CtrlIntro (videoPlayerT = VideoT, videoPlayerD = VideoD)
class IntroScene {
 public:
  static constexpr const char* kName = "intro";

  static void build(engine::World& world);
};

}  // namespace ripen::content
