#include "content/ReplayScene.h"

#include "content/Glyphs.h"
#include "content/InterfaceKit.h"
#include "content/InterfaceLayout.h"
#include "content/MainScene.h"
#include "content/PlayPalette.h"
#include "content/TileTemplates.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "scene/ReplayViewer.h"

namespace ripen::content {

namespace {

using engine::GameObject;
using engine::World;
using L = InterfaceLayout;
using Quillmoor::Ripened::TextI18N;

constexpr float kWidth = 540;
constexpr float kLineWidth = 510;
constexpr float kCloseDiameter = 64;

// A line of text centred at `y` canvas units below the top, showing the phrase of `key`.
TextI18N& line(const InterfaceKit& kit, GameObject& canvas, const char* name, const char* key, float y, float size) {
  return kit.label(canvas, name, key, {kWidth / 2, y}, {kLineWidth, size * 1.5f}, size, PlayPalette::kHintInk);
}

}  // namespace

void ReplayScene::build(World& world) {
  World::Batch batch(world);
  MainScene::addCamera(world);
  MainScene::addBoardBackground(world);
  GameObject& board = world.CreateObject("Board");
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>().setReferenceResolution(L::kReference);
  GameObject& replay = world.CreateObject("Replay");
  auto& viewer = replay.AddComponent<Quillmoor::Ripened::ReplayViewer>();
  const Quillmoor::Ripened::ReplayRequest& request = Quillmoor::Ripened::ReplayRequest::pending();
  viewer.replay = request.replay;
  viewer.returnScene = request.returnScene;
  viewer.board = &board;
  for (int value = 1; value <= 7; ++value) viewer.tiles[static_cast<std::size_t>(value - 1)] = TileTemplates::stillForValue(value);

  const InterfaceKit kit(world, replay, replay);
  viewer.turn = &line(kit, canvas, "Turn", "Replay.Turn", 60, 30);
  viewer.score = &line(kit, canvas, "Score", "Replay.Score", 104, 24);
  viewer.status = &line(kit, canvas, "Status", "Replay.Playing", 700, 20);
  viewer.keys = &line(kit, canvas, "Keys", "Replay.Keys", 736, 16);
  kit.iconButton(canvas, "Close", glyph::kClose, {kWidth - 50, 50}, kCloseDiameter, L::kCard, L::kInk, "close", {}, nullptr);
}

}  // namespace ripen::content
