#include "content/IntroScene.h"

#include "content/IntroStyle.h"
#include "content/PlaySceneSounds.h"
#include "content/StudioMarkClip.h"
#include "content/TitleClip.h"
#include "engine/core/World.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Camera.h"
#include "scene/CtrlIntro.h"

namespace ripen::content {

namespace {

engine::VideoPlayer& addVideo(engine::World& world, const char* name, std::shared_ptr<const engine::VideoClip> clip) {
  auto& player = world.CreateObject(name).AddComponent<engine::VideoPlayer>();
  player.setClip(std::move(clip));
  player.setPlayOnAwake(true);
  return player;
}

}  // namespace

void IntroScene::build(engine::World& world) {
  engine::World::Batch batch(world);
  auto& camera = world.CreateObject("Main Camera");
  camera.transform().localPosition = {0, 0, -10};
  camera.AddComponent<engine::Camera>().setBackgroundColor(IntroStyle::kDusk);

  engine::VideoPlayer& studio = addVideo(world, "VideoT", StudioMarkClip::make());
  engine::VideoPlayer& title = addVideo(world, "VideoD", TitleClip::make());
  title.gameObject().SetActive(false);

  auto& intro = world.CreateObject("Intro").AddComponent<Quillmoor::Ripened::CtrlIntro>();
  intro.videoPlayerT = &studio;
  intro.videoPlayerD = &title;
  intro.gameObject().AddComponent<PlaySceneSounds>();  // read while the intro plays, not in the build
}

}  // namespace ripen::content
