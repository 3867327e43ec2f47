#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "engine/core/World.h"

namespace {

using engine::Camera;
using engine::Screen;
using engine::Vector3;
using engine::World;

// Restores the default screen after each test.
class CameraTest : public ::testing::Test {
 protected:
  void TearDown() override { Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  // Adds one more camera to the shared world at each call; their order of creation decides which
  // one is first for Camera::main.
  Camera& makeCamera(Vector3 position, float size) {
    engine::GameObject& object = world.CreateObject("Main Camera");
    object.transform().localPosition = position;
    Camera& camera = object.AddComponent<Camera>();
    camera.setOrthographicSize(size);
    return camera;
  }

  World world;
};

TEST_F(CameraTest, ScreenCentreAndEdgesMapToTheCameraView) {
  const Camera& camera = makeCamera({2, -2, -10}, 5);  // 960 px show 10 units: 96 px per unit
  const Vector3 centre = camera.ScreenToWorldPoint({270, 480, 0});
  EXPECT_FLOAT_EQ(centre.x, 2);
  EXPECT_FLOAT_EQ(centre.y, -2);
  EXPECT_FLOAT_EQ(centre.z, -10);
  const Vector3 topLeft = camera.ScreenToWorldPoint({0, 0, 10});
  // Half the width is 270 px or 2.8125 units, so the left edge lies at -0.8125. The top is 480 /
  // 96 = 5 units above -2, hence y = 3 below.
  EXPECT_FLOAT_EQ(topLeft.x, 2 - 270.0f / 96);
  EXPECT_FLOAT_EQ(topLeft.y, 3);  // screen y grows downwards, world y upwards
  EXPECT_FLOAT_EQ(topLeft.z, 0);  // depth is measured from the camera
}

TEST_F(CameraTest, ScreenToWorldAndBackIsTheSamePointAtEverySize) {
  struct Case {
    int width, height;
    Vector3 camera;
    float size;
  };
  // The scale differs in each case, for instance 600 / (2 * 0.5) = 600 px per unit in the last, so
  // a fixed factor could not pass.
  const Case cases[] = {{540, 960, {2, -2, -10}, 5}, {1080, 1920, {0, 0, -10}, 4}, {800, 600, {-3.5f, 7, 0}, 0.5f}};
  for (const Case& c : cases) {
    Screen::setSize(c.width, c.height);
    const Camera& camera = makeCamera(c.camera, c.size);
    for (Vector3 screen : {Vector3{0, 0, 0}, Vector3{13.5f, 700, 0}, Vector3{static_cast<float>(c.width), 1, 3}}) {
      const Vector3 back = camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen));
      EXPECT_NEAR(back.x, screen.x, 1e-3) << c.width << "x" << c.height;
      EXPECT_NEAR(back.y, screen.y, 1e-3) << c.width << "x" << c.height;
      EXPECT_NEAR(back.z, screen.z, 1e-4);
    }
  }
}

TEST_F(CameraTest, InvalidOrthographicSizeIsLoggedAndIgnored) {
  Camera& camera = makeCamera({}, 5);
  engine::Debug::Capture log;
  // Zero would leave no visible height to divide by, and NaN slips through a plain "size <= 0"
  // check, so both are tried.
  camera.setOrthographicSize(0);
  camera.setOrthographicSize(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(camera.orthographicSize(), 5);
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(CameraTest, MainIsTheChosenActiveCameraElseTheFirstActiveOne) {
  EXPECT_EQ(Camera::main(world), nullptr);
  Camera& first = makeCamera({}, 5);
  Camera& second = makeCamera({}, 5);
  EXPECT_EQ(Camera::main(world), &first);

  Camera::setMain(world, &second);
  EXPECT_EQ(Camera::main(world), &second);
  // An inactive choice is passed over in favour of the first active camera.
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(world), &first);
  second.gameObject().SetActive(true);
  first.setEnabled(false);
  EXPECT_EQ(Camera::main(world), &second);

  world.Destroy(second.gameObject());
  // Destroy only marks the object; the removal happens here, after which the remembered choice
  // must not be returned.
  world.DestroyPending();
  EXPECT_EQ(Camera::main(world), nullptr);  // the chosen one is gone, the other disabled
  first.setEnabled(true);
  EXPECT_EQ(Camera::main(world), &first);
}

// Asks for the current camera when its object goes away.
class CameraWatcher : public engine::Component {
 public:
  explicit CameraWatcher(Camera*& seen) : seen_(seen) {}
  void OnDestroy() override { seen_ = Camera::main(gameObject().world()); }

 private:
  Camera*& seen_;
};

TEST_F(CameraTest, ACameraCountsFromItsAwakeUntilItIsTornDown) {
  Camera& first = makeCamera({}, 5);
  Camera* seenOnDestroy = nullptr;
  {
    World::Batch batch(world);
    Camera& chosen = makeCamera({}, 5);
    chosen.gameObject().AddComponent<CameraWatcher>(seenOnDestroy);
    Camera::setMain(world, &chosen);
    EXPECT_EQ(Camera::main(world), &first) << "not awake yet";
  }
  Camera* chosen = Camera::main(world);
  EXPECT_NE(chosen, &first);
  world.Destroy(chosen->gameObject());
  EXPECT_EQ(Camera::main(world), chosen) << "still there until the end of the frame";
  world.DestroyPending();
  EXPECT_EQ(seenOnDestroy, &first);
}

TEST_F(CameraTest, MainWithoutArgumentsUsesTheCurrentWorld) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& camera = makeCamera({}, 5);
  // Camera::main() without a world finds nothing until a scope makes one current, even though the
  // camera exists already.
  World::Scope scope(world);
  EXPECT_EQ(Camera::main(), &camera);
}

TEST_F(CameraTest, ACameraOfAnotherWorldIsNotChosen) {
  World other;
  engine::Debug::Capture log;
  Camera& foreign = other.CreateObject("cam").AddComponent<Camera>();
  // The choice is refused with a log line, so the world is left with no main camera at all.
  Camera::setMain(world, &foreign);
  EXPECT_EQ(Camera::main(world), nullptr);
  EXPECT_TRUE(log.contains("another world"));
}

}  // namespace
