#include "content/MainScene.h"

#include <memory>
#include <string>
#include <string_view>

#include "achievements/CtrlSocial.h"
#include "achievements/DAchievementHub.h"
#include "content/AdClipScreen.h"
#include "content/MainSceneInterface.h"
#include "content/PlayPalette.h"
#include "content/PlaySceneSounds.h"
#include "content/TileTemplates.h"
#include "engine/core/World.h"
#include "engine/media/AudioMixer.h"
#include "engine/media/AudioSource.h"
#include "engine/media/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "scene/CtrlDragLocator.h"
#include "scene/CtrlGame.h"
#include "scene/CtrlKeyboardPlay.h"
#include "scene/CtrlMusicManager.h"
#include "scene/CtrlSoundManager.h"
#include "scene/DragTransformMobile.h"
#include "scene/PrefabBank.h"
#include "services/AnalyticsListener.h"
#include "services/CtrlAdsManager.h"
#include "services/CtrlFirebase.h"
#include "services/CtrlStore.h"

namespace ripen::assets {
extern const std::string_view mainSceneLevel;  // assets/levels/main_scene.txt, compiled in
}  // namespace ripen::assets

namespace ripen::content {

namespace {

using engine::GameObject;
using engine::ShapeRenderer;
using engine::Vector2;
using engine::World;
using Quillmoor::Ripened::CtrlGame;

constexpr int kBoardSize = 5;
constexpr float kCameraSize = 6;  // 12 units high: 80 pixels a unit at 960
// With a half height of 6 the view runs from y 3.5 down to -8.5, and at 540 x 960 from x -1.375 to
// 5.375. World (0, 0) therefore lands 110 pixels from the left and 280 from the top.
constexpr engine::Vector3 kCamera{2, -2.5f, -10};
constexpr engine::Vector3 kNextPieceSpot{2, -6.5f, 0};
// At 540 x 960 this is pixel (478, 888), which lies on the recycle bin button, centred at (464,
// 866) and 96 wide. Move the two together.
constexpr engine::Vector3 kThrowSpot{4.6f, -7.6f, 0};
constexpr float kSoftMusicVolume = 0.35f;

void addSound(World& world, GameObject& managers) {
  GameObject& object = world.CreateObject("SoundManager", &managers);
  for (int i = 0; i < MainScene::kEffectSources; ++i) object.AddComponent<engine::AudioSource>();
  GameObject& rotate = world.CreateObject("RotateAudio", &object);
  rotate.AddComponent<engine::AudioSource>().setClip(PlaySceneSounds::clip("rotateAudiosource"));
  auto& effects = object.AddComponent<Quillmoor::Ripened::CtrlSoundManager>();
  for (std::size_t i = 0; i < effects.transformSFXs.size(); ++i) {
    effects.transformSFXs[i] = PlaySceneSounds::clip("transformSFXs_" + std::to_string(i + 1));
  }
  effects.uiIn = PlaySceneSounds::clip("uiIn");
  effects.uiOut = PlaySceneSounds::clip("uiOut");
  effects.uiNeutral = PlaySceneSounds::clip("uiNeutral");
  effects.uiDisabled = PlaySceneSounds::clip("uiDisabled");
  effects.placePiece = PlaySceneSounds::clip("placePiece");
  effects.missplacePiece = PlaySceneSounds::clip("missplacePiece");
  effects.recycleBin = PlaySceneSounds::clip("recycleBin");
}

void addMusic(World& world, GameObject& managers) {
  auto mixer = engine::AudioSystem::of(world).createMixer("Music");
  engine::AudioMixerGroup& group = mixer->addGroup("Music");
  engine::AudioMixerSnapshot& loud = mixer->addSnapshot("Loud");
  loud.setVolume(group, 1);
  engine::AudioMixerSnapshot& soft = mixer->addSnapshot("Soft");
  soft.setVolume(group, kSoftMusicVolume);

  GameObject& object = world.CreateObject("Music", &managers);
  auto& source = object.AddComponent<engine::AudioSource>();
  source.setClip(PlaySceneSounds::clip("audioSource"));
  source.setLoop(true);
  source.setPlayOnAwake(true);
  source.setOutputAudioMixerGroup(&group);
  auto& music = object.AddComponent<Quillmoor::Ripened::CtrlMusicManager>();
  music.loudMusic = &loud;
  music.softMusic = &soft;
}

GameObject& addNextPiece(World& world) {
  GameObject& spot = world.CreateObject("NextPieceSpot");
  spot.transform().localPosition = kNextPieceSpot;
  GameObject& holder = world.CreateObject("NextPiece", &spot);
  holder.transform().localPosition = {0, 0, -10};
  holder.AddComponent<Quillmoor::Ripened::DragTransformMobile>();
  // For example, a holder at (2.5, -1) less the offset (0.5, 0) gives (2, -1), the world place of
  // board cell (2, 1).
  holder.AddComponent<Quillmoor::Ripened::CtrlDragLocator>().offset = {MainScene::kDropOffsetX, MainScene::kDropOffsetY};
  holder.AddComponent<Quillmoor::Ripened::CtrlKeyboardPlay>();
  return holder;
}

}  // namespace

void MainScene::addCamera(World& world) {
  GameObject& object = world.CreateObject("Main Camera");
  object.transform().localPosition = kCamera;
  auto& camera = object.AddComponent<engine::Camera>();
  camera.setOrthographicSize(kCameraSize);
  camera.setBackgroundColor(PlayPalette::kBackground);
}

void MainScene::addBoardBackground(World& world) {
  GameObject& background = world.CreateObject("BoardBackground");
  GameObject& frame = world.CreateObject("Frame", &background);
  frame.transform().localPosition = {2, -2, 0};
  frame.AddComponent<ShapeRenderer>(ShapeRenderer::Kind::Rectangle, PlayPalette::kBoardFrame, Vector2{5.24f, 5.24f})
      .setSortingOrder(-20);
  for (int x = 0; x < kBoardSize; ++x) {
    for (int y = 0; y < kBoardSize; ++y) {
      GameObject& cell = world.CreateObject("Cell " + CtrlGame::viewName(x, y), &background);
      cell.transform().localPosition = {static_cast<float>(x), static_cast<float>(-y), 0};
      cell.AddComponent<ShapeRenderer>(ShapeRenderer::Kind::Rectangle, PlayPalette::kCell, Vector2{0.94f, 0.94f})
          .setSortingOrder(-10);
    }
  }
}

std::string MainScene::levelText() {
  std::string text;
  for (const char c : ripen::assets::mainSceneLevel) {
    // Dropping each '\r' and writing "\r\n" for each '\n' gives the same text whichever line ends
    // the compiled-in file has: "a\nb" and "a\r\nb" both become "a\r\nb".
    if (c == '\r') continue;
    text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  return text;
}

void MainScene::build(World& world) {
  World::Batch batch(world);
  addCamera(world);
  GameObject& managers = world.CreateObject(CtrlGame::kManagersName);
  auto& game = managers.AddComponent<CtrlGame>();
  managers.AddComponent<Quillmoor::Ripened::CtrlStore>();
  managers.AddComponent<Quillmoor::Ripened::CtrlFirebase>();
  managers.AddComponent<Quillmoor::Ripened::CtrlAdsManager>();
  managers.AddComponent<Quillmoor::Ripened::DAchievementHub>();
  managers.AddComponent<Quillmoor::Ripened::CtrlSocial>();
  auto& bank = managers.AddComponent<Quillmoor::Ripened::PrefabBank>();
  bank.pieces = TileTemplates::all();
  addSound(world, managers);
  addMusic(world, managers);
  addBoardBackground(world);
  GameObject& board = world.CreateObject("Board");
  GameObject& holder = addNextPiece(world);
  GameObject& throwSpot = world.CreateObject("RecycleBinThrowSpot");
  throwSpot.transform().localPosition = kThrowSpot;
  world.CreateObject("AnalyticsListener").AddComponent<Quillmoor::Ripened::AnalyticsListener>();

  game.bank = &bank;
  game.board = &board;
  game.nextPiece = &holder;
  game.recycleBinThrowSpot = &throwSpot;
  game.levelAsset = levelText();
  MainSceneInterface::build(world, managers, holder);
  AdClipScreen::build(world, managers);
  holder.GetComponent<Quillmoor::Ripened::DragTransformMobile>()->ctrlGame = &game;
  holder.GetComponent<Quillmoor::Ripened::CtrlKeyboardPlay>()->ctrlGame = &game;
}

}  // namespace ripen::content
