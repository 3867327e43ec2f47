#include "content/ReplayScene.h"

#include <utility>

#include "content/MainScene.h"
#include "content/PlayPalette.h"
#include "content/TileTemplates.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/ReplayViewer.h"

namespace ripen::content {

namespace {

using engine::GameObject;
using engine::World;

std::shared_ptr<const Quillmoor::Ripened::GameReplay>& pending() {
  static std::shared_ptr<const Quillmoor::Ripened::GameReplay> replay;
  return replay;
}

// A line of text centred `top` canvas units below the top of the canvas.
engine::Text& line(World& world, GameObject& canvas, const char* name, float top, float size) {
  GameObject& object = world.CreateObject(name, &canvas);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.setAnchors({0.5f, 0}, {0.5f, 0});
  rect.setAnchoredPosition({0, top});
  rect.setSizeDelta({520, 44});
  auto& text = object.AddComponent<engine::Text>();
  text.setFontSize(size);
  text.setColor(PlayPalette::kHintInk);
  return text;
}

}  // namespace

void ReplayScene::play(std::shared_ptr<const Quillmoor::Ripened::GameReplay> replay) { pending() = std::move(replay); }

void ReplayScene::build(World& world) {
  World::Batch batch(world);
  MainScene::addCamera(world);
  MainScene::addBoardBackground(world);
  GameObject& board = world.CreateObject("Board");
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>().setReferenceResolution({540, 960});
  auto& viewer = world.CreateObject("Replay").AddComponent<Quillmoor::Ripened::ReplayViewer>();
  viewer.replay = pending();
  viewer.board = &board;
  for (int value = 1; value <= 7; ++value) viewer.tiles[static_cast<std::size_t>(value - 1)] = TileTemplates::stillForValue(value);
  viewer.turn = &line(world, canvas, "Turn", 60, 30);
  viewer.status = &line(world, canvas, "Status", 760, 17);
}

}  // namespace ripen::content
