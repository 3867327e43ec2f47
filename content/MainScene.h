#pragma once

#include <string>

namespace engine {
class World;
}

namespace ripen::content {

// The play scene, portrait at 540 x 960: the board, the next piece below it and the game's
// controllers.
//
//   Main Camera           frames the board and the piece holder
//   Managers              CtrlGame (level text, templates, references below), CtrlStore, CtrlFirebase,
//                         CtrlAdsManager, PrefabBank
//     SoundManager        CtrlSoundManager, four effect sources (assets/sounds/)
//       RotateAudio       the rotation sound
//     Music               CtrlMusicManager, the looping music (mixer snapshots "Loud", "Soft")
//   BoardBackground       the frame and the 25 cells
//   Board                 parent of the tile views; cell (x, y) at world (x, -y)
//   NextPieceSpot         where the next piece rests, centred under the board
//     NextPiece           DragTransformMobile, CtrlDragLocator, CtrlKeyboardPlay; the next piece tile views
//   RecycleBinThrowSpot   where a recycled piece flies
//   AdClip                the full-screen clip shown while a rewarded video plays (AdClipScreen)
class MainScene {
 public:
  static constexpr const char* kName = "main_scene";
  static constexpr int kEffectSources = 4;
  // The holder's world position minus this is the piece board's top-left cell.
  static constexpr float kDropOffsetX = 0.5f;
  static constexpr float kDropOffsetY = 0;

  static void build(engine::World& world);
  // The camera that frames the board and the piece holder, and the board's frame and cells;
  // shared with the replay's scene.
  static void addCamera(engine::World& world);
  static void addBoardBackground(engine::World& world);
  // The level description of the scene's first board, rows separated by "\r\n".
  static std::string levelText();
};

}  // namespace ripen::content
