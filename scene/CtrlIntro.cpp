#include "scene/CtrlIntro.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Keyboard.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/TimedCalls.h"

namespace Quillmoor::Ripened {

namespace {

// Shows or hides a video's object; a video missing from the scene is logged and skipped, so
// the intro still leads to the game.
void setShown(const engine::ComponentRef<engine::VideoPlayer>& video, const char* field, bool shown) {
  if (engine::VideoPlayer* player = video.get()) {
    player->gameObject().SetActive(shown);
  } else {
    engine::Debug::LogWarning(std::string("CtrlIntro: ") + field + " is not set");
  }
}

}  // namespace

const engine::HandlerTable& CtrlIntro::classHandlers() {
  static const engine::HandlerTable table = engine::HandlerTable::For<CtrlIntro>()
                                                .on("ChangeVideo", &CtrlIntro::ChangeVideo)
                                                .on("LoadGame", &CtrlIntro::LoadGame);
  return table;
}

void CtrlIntro::Awake() {
  engine::TimedCalls::Invoke(*this, "ChangeVideo", kChangeVideoDelay);
  skippable_ = engine::PlayerPrefs::GetInt(kSeenKey) == 1;
  if (skippable_) tapListener_ = engine::Touch::of(gameObject().world()).onFingerTap().add([this](const engine::Finger&) { skip(); });
}

void CtrlIntro::Update() {
  if (!skippable_) return;
  const engine::Engine* running = engine::Engine::current();
  if (engine::Keyboard::of(gameObject().world()).anyKeyDown() || (running && running->backKeyDown())) skip();
}

void CtrlIntro::OnDestroy() {
  if (tapListener_) engine::Touch::of(gameObject().world()).onFingerTap().remove(*tapListener_);
}

void CtrlIntro::skip() {
  if (loading_) return;
  engine::Debug::Log("CtrlIntro: skipped; the play scene loads");
  loadPlayScene();
}

void CtrlIntro::ChangeVideo() {
  setShown(videoPlayerT, "videoPlayerT", false);
  setShown(videoPlayerD, "videoPlayerD", true);
  // Set up only at the swap, so the load is requested 4.6 + 1.5 = 6.1 s after Awake. A missing
  // video does not stop the chain.
  engine::TimedCalls::Invoke(*this, "LoadGame", kLoadGameDelay);
}

void CtrlIntro::LoadGame() {
  if (loading_) return;
  engine::PlayerPrefs::SetInt(kSeenKey, 1);
  engine::PlayerPrefs::Save();
  loadPlayScene();
}

void CtrlIntro::loadPlayScene() {
  loading_ = true;
  engine::Engine* running = engine::Engine::current();
  if (!running) {
    engine::Debug::LogError("CtrlIntro: no engine runs; the play scene cannot load");
    return;
  }
  running->scenes().LoadSceneAsync(kPlayScene);
}

}  // namespace Quillmoor::Ripened
