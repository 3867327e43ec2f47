#pragma once

#include "engine/render/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class World;

// An orthographic camera looking along +z at the world from its transform's position; the
// screen shows 2 * orthographicSize world units of height, centred on the camera, and as
// much width as the screen's aspect gives. The camera's rotation and scale are not used.
class Camera : public Component {
 public:
  static constexpr float kDefaultOrthographicSize = 5;

  float orthographicSize() const { return orthographicSize_; }
  // A size that is not a positive finite number is logged and ignored.
  void setOrthographicSize(float halfHeight);
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color color) { backgroundColor_ = color; }

  float aspect() const;          // screen width / height
  float pixelsPerUnit() const;   // screen pixels per world unit

  // screen.z is the depth in front of the camera: the answer's z is the camera's z + screen.z.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // The answer's z is the point's depth in front of the camera (world z - camera z).
  Vector3 WorldToScreenPoint(Vector3 world) const;

  // The current camera of the world: the one chosen with setMain while it is active and
  // enabled, otherwise the first active and enabled camera in tree order; null when there
  // is none. A camera counts from its Awake until it is torn down. The world keeps its
  // cameras, so this does not walk the tree. The one-argument form uses World::current().
  static Camera* main();
  static Camera* main(const World& world);
  // Chooses the current camera of its world (null: back to the first active camera).
  static void setMain(World& world, Camera* camera);

 protected:
  void OnLiveChanged() override;

 private:
  float orthographicSize_ = kDefaultOrthographicSize;
  Color backgroundColor_ = Color::black();
};

}  // namespace engine
