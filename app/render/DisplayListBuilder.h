#pragma once

#include "app/render/DisplayList.h"
#include "engine/render/Color.h"

namespace engine {
class Camera;
class GameObject;
class Graphic;
class World;
}  // namespace engine

namespace ripen::app {

// Walks a world into a display list: the world's shapes as the current camera shows them,
// then the frame of every video player that shows one, fitted to the screen, then every
// interface canvas in draw order, each in tree order (a child over its parent, a later
// sibling over an earlier one).
class DisplayListBuilder {
 public:
  // Replaces the list's items with what the world shows now.
  static void build(engine::World& world, DisplayList& list);
  // The current camera's background; black without a camera.
  static engine::Color background(engine::World& world);

 private:
  static void addShapes(const engine::World& world, const engine::Camera& camera, DisplayList& list);
  static void addVideos(const engine::World& world, DisplayList& list);
  static void addInterface(const engine::GameObject& object, int canvasOrder, DisplayList& list);
  static void addGraphic(const engine::Graphic& graphic, int canvasOrder, DisplayList& list);
};

}  // namespace ripen::app
