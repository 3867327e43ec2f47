#include "engine/render/Camera.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRef.h"
#include "engine/core/KeptComponents.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The camera chosen with Camera::setMain, per world.
struct ChosenCamera {
  ComponentRef<Camera> camera;
};

}  // namespace

void Camera::setOrthographicSize(float halfHeight) {
  // The negated comparison also catches NaN, for which every comparison is false. Zero must stay
  // out because pixelsPerUnit divides by the size.
  if (!(halfHeight > 0) || !std::isfinite(halfHeight)) {
    Debug::LogError("Camera '" + gameObject().name() + "': orthographic size " + std::to_string(halfHeight) +
                    " ignored; it must be a positive number");
    return;
  }
  orthographicSize_ = halfHeight;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

float Camera::pixelsPerUnit() const { return static_cast<float>(Screen::height()) / (2 * orthographicSize_); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector3 eye = transform().position();
  const Vector2 half = Screen::size() * 0.5f;
  const float unitsPerPixel = 1 / pixelsPerUnit();
  // Screen y grows downwards and world y upwards, hence the minus. On an 800 x 600 screen with
  // size 5 there are 60 pixels per unit, so with the camera at the origin pixel (460, 240) is
  // world (1, 1).
  return {eye.x + (screen.x - half.x) * unitsPerPixel, eye.y - (screen.y - half.y) * unitsPerPixel, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 eye = transform().position();
  const Vector2 half = Screen::size() * 0.5f;
  const float ppu = pixelsPerUnit();
  return {half.x + (world.x - eye.x) * ppu, half.y - (world.y - eye.y) * ppu, world.z - eye.z};
}

Camera* Camera::main() {
  World* world = World::current();
  return world ? main(*world) : nullptr;
}

Camera* Camera::main(const World& world) {
  Camera* chosen = world.runState<ChosenCamera>().camera.get();
  if (chosen && chosen->isLive()) return chosen;
  Camera* first = nullptr;
  KeptComponents<Camera>::of(world).forEach([&](Camera& camera) {
    if (!first || world.isBeforeInTree(camera.gameObject(), first->gameObject())) first = &camera;
  });
  return first;
}

void Camera::OnLiveChanged() { KeptComponents<Camera>::of(gameObject().world()).keep(*this, isLive()); }

void Camera::setMain(World& world, Camera* camera) {
  if (camera && &camera->gameObject().world() != &world) {
    Debug::LogError("Camera '" + camera->gameObject().name() + "' belongs to another world; the current camera is unchanged");
    return;
  }
  world.runState<ChosenCamera>().camera = camera;
}

}  // namespace engine
