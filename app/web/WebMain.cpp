// The game as a web page: the same session, stores and services as the window, behind the
// canvas front end. The page (page/shell.js) mounts the data folder from the browser's
// IndexedDB before main() runs, reports the canvas's size, the player's input and a browser
// storage that does not keep the folder through the exports below, and writes the data folder
// back to IndexedDB after every change.
#include <emscripten.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/BestTextRenderer.h"
#include "app/DataFolderStores.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceBindings.h"
#include "app/web/CanvasFrontEnd.h"
#include "app/web/PageProbe.h"
#include "app/web/WorkletAudioOutput.h"
#include "content/IntroScene.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/media/AudioSystem.h"
#include "platform/BrowserUrlOpener.h"
#include "platform/DataFolder.h"
#include "platform/DataFolderLock.h"
#include "platform/LocalClock.h"
#include "platform/LocalNotifications.h"
#include "platform/LoggingNotificationPresenter.h"

namespace ripen::app {
namespace {

// The page is told which scene shows (data-scene on its root element), for its own use and its tests.
EM_JS(void, tellPageTheScene, (const char* name), { Module.page.sceneShown(UTF8ToString(name)); });
// The page shows the sentence over the game.
EM_JS(void, showNotKeptOnPage, (const char* sentence), { Module.page.notKept(UTF8ToString(sentence)); });

constexpr const char* kDataFolder = "/data/ripen";  // under the page's IndexedDB mount
constexpr int kSampleRate = 48000;
constexpr double kMaxStep = 0.1;

std::unique_ptr<platform::DataFolderLock> lockFolder(const platform::DataFolder& folder) {
  std::string error;
  auto lock = platform::DataFolderLock::acquire(folder, error);
  if (!lock) engine::Debug::LogWarning(error);
  return lock;
}

// Everything one page's game holds, made in the order the window makes it and kept until the
// page goes away.
class WebGame {
 public:
  WebGame()
      : folder_(platform::DataFolder::open(std::filesystem::path(kDataFolder))),
        stores_(folder_, lockFolder(folder_)),
        notifications_(platform::LocalNotifications::open(folder_.path(), presenter_, nullptr)),
        remindersBound_(*notifications_),
        services_(folder_.path()),
        openerBound_(opener_),
        canvas_(makeTextRenderer()),
        session_(canvas_) {
    if (const std::string why = stores_.whyNotKept(); !why.empty()) {
      notKeptShown_ = true;
      showNotKeptOnPage(DataFolderStores::notKeptSentence(why).c_str());
    }
    notifications_->showDue(platform::LocalClock::now());
    notifications_->watch();
    std::string error;
    if (!session_.loadScene(content::IntroScene::kName, error)) engine::Debug::LogError(error);
    session_.engine().dispatcher().setWakeUp([this] { woken_ = true; });
    engine::AudioSystem& audio = engine::AudioSystem::of(session_.world());
    audio_ = WorkletAudioOutput::open(
        kSampleRate, [&audio](float* out, int frames) { audio.mix(out, frames, kSampleRate, 2); }, error);
    if (!audio_) engine::Debug::LogWarning("playing without sound: " + error);
  }

  CanvasFrontEnd& canvas() { return canvas_; }
  std::string ask(const std::string& question) { return PageProbe::answer(session_, canvas_, question); }

  // The browser's storage does not keep the data folder (none at all, full, or failing): the
  // player is told as when the store cannot keep the progress. Once a run: later failures
  // only add to the page's log.
  void storageFailed(const std::string& why) {
    const std::string sentence = DataFolderStores::notKeptSentence(why);
    engine::Debug::LogWarning(sentence);
    if (notKeptShown_) return;
    notKeptShown_ = true;
    showNotKeptOnPage(sentence.c_str());
  }

  // One animation frame of the page. While nothing moves and nothing is due, the game rests:
  // no step, no drawing, until input arrives, work is queued, or the due time comes.
  void frame(double now) {
    const bool wake = canvas_.hasEvents() || canvas_.resized() || woken_.exchange(false);
    if (!wake && !pictureChanged_ && now < dueAt_) return;
    const double elapsed = now - last_;
    last_ = now;
    const double limit = std::isfinite(due_) ? std::max(kMaxStep, due_) : kMaxStep;
    deliverEvents();
    session_.step(static_cast<float>(std::clamp(elapsed, 0.0, limit)));
    pictureChanged_ = session_.present();
    if (const std::string& scene = session_.engine().scenes().activeSceneName(); scene != sceneShown_) {
      sceneShown_ = scene;
      tellPageTheScene(scene.c_str());
    }
    due_ = pictureChanged_ ? 0 : session_.engine().secondsUntilDue();
    dueAt_ = now + due_;
    if (!pictureChanged_ && !resting_) session_.rest();
    resting_ = !pictureChanged_;
  }

  // Hands the queued input to the game at once (a hidden page gets no animation frames, and
  // its pause must reach the game before the page writes the data folder back).
  void deliverEvents() {
    canvas_.pollEvents(session_);
    if (audio_ && session_.engine().paused() != audioPaused_) {
      audioPaused_ = session_.engine().paused();
      audio_->setPaused(audioPaused_);
    }
  }

 private:
  platform::DataFolder folder_;
  DataFolderStores stores_;
  platform::LoggingNotificationPresenter presenter_;
  std::unique_ptr<platform::LocalNotifications> notifications_;
  platform::Notifications::Scope remindersBound_;
  ServiceBindings services_;
  platform::BrowserUrlOpener opener_;
  platform::UrlOpener::Scope openerBound_;
  CanvasFrontEnd canvas_;
  GameSession session_;
  std::unique_ptr<WorkletAudioOutput> audio_;
  std::atomic<bool> woken_{false};
  std::string sceneShown_;
  bool notKeptShown_ = false;
  bool pictureChanged_ = true;
  bool resting_ = false;
  bool audioPaused_ = false;
  double last_ = emscripten_get_now() / 1000;
  double due_ = 0;
  double dueAt_ = 0;
};

WebGame* game = nullptr;

void animationFrame() { game->frame(emscripten_get_now() / 1000); }

}  // namespace
}  // namespace ripen::app

using ripen::app::CanvasFrontEnd;
using ripen::app::game;

extern "C" {

EMSCRIPTEN_KEEPALIVE void ripen_resize(int width, int height) {
  if (game) game->canvas().resize(width, height);
}

// phase: 0 down, 1 move, 2 up; mouse: 1 for the mouse, else `id` is the pointer's id.
EMSCRIPTEN_KEEPALIVE void ripen_pointer(int phase, int mouse, double id, double x, double y) {
  if (!game) return;
  const auto kind = phase == 0 ? CanvasFrontEnd::Phase::Down : phase == 1 ? CanvasFrontEnd::Phase::Move : CanvasFrontEnd::Phase::Up;
  game->canvas().pointer(kind, mouse != 0, static_cast<std::int64_t>(id), x, y);
}

EMSCRIPTEN_KEEPALIVE void ripen_key(const char* key) {
  if (game) game->canvas().key(key);
}

EMSCRIPTEN_KEEPALIVE void ripen_back() {
  if (game) game->canvas().back();
}

// The answer stays valid until the next question.
EMSCRIPTEN_KEEPALIVE const char* ripen_ask(const char* question) {
  static std::string answer;
  answer = game ? game->ask(question) : "error: the game has not started";
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void ripen_storage_failed(const char* why) {
  if (game) game->storageFailed(why);
}

EMSCRIPTEN_KEEPALIVE void ripen_visibility(int hidden) {
  if (!game) return;
  game->canvas().visibility(hidden != 0);
  game->deliverEvents();
}

}  // extern "C"

int main() {
  game = new ripen::app::WebGame();
  EM_ASM(Module.page.started(););
  emscripten_set_main_loop(&ripen::app::animationFrame, 0, false);
  return 0;
}
