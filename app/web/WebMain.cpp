// The game as a web page: the same session, stores and services as the window, behind the
// canvas front end. The page (page/shell.js) mounts the data folder from the browser's
// IndexedDB before main() runs, reports the canvas's size, the player's input and a browser
// storage that does not keep the folder through the exports below, and writes the data folder
// back to IndexedDB after every change.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/BestTextRenderer.h"
#include "app/DataFolderStores.h"
#include "app/sdl/SdlAudioOutput.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceBindings.h"
#include "app/web/CanvasFrontEnd.h"
#include "app/web/PageProbe.h"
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
#include "platform/BrowserNotificationPresenter.h"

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
    // The player is back: a reminder to come back that came due while the page was closed is
    // not shown now.
    notifications_->dropDue(platform::LocalClock::now());
    notifications_->watch();
    std::string error;
    if (!session_.loadScene(content::IntroScene::kName, error)) engine::Debug::LogError(error);
    session_.engine().dispatcher().setWakeUp([this] { wakeFromAnyThread(); });
    engine::AudioSystem& audio = engine::AudioSystem::of(session_.world());
    audio_ = SdlAudioOutput::open(
        kSampleRate, [&audio](float* out, int frames) { audio.mix(out, frames, kSampleRate, 2); }, error);
    if (!audio_) engine::Debug::LogWarning("playing without sound: " + error);
  }

  CanvasFrontEnd& canvas() { return canvas_; }
  const PixelBuffer& wholeFrame() { return session_.render(); }
  // "clock YYYY-MM-DD HH:MM:SS" fixes the wall clock of the reminders and shows what is due by
  // then, as the headless runner's clock; the rest is PageProbe's.
  std::string ask(const std::string& question) {
    if (question.rfind("clock ", 0) != 0) return PageProbe::answer(session_, canvas_, question);
    const auto time = platform::LocalClock::parse(question.substr(6));
    if (!time) return "error: usage: clock YYYY-MM-DD HH:MM:SS (local time)";
    platform::LocalClock::set(*time);
    return "shown " + std::to_string(notifications_->showDue(*time));
  }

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

  // The page's frames. While something moves, one step at each of the browser's animation
  // frames; at rest none is asked for, one timer waits for the next due time, and whatever
  // must reach the screen (input, work the game's threads queue, a storage notice) wakes the
  // page: the next animation frame steps. Steps are at most kMaxStep, except after a rest
  // for something due: that step may cover the time slept, up to the due time, as the window's.
  void wake() {
    if (frameAsked_) return;
    if (timer_ != 0) emscripten_clear_timeout(timer_);
    timer_ = 0;
    frameAsked_ = true;
    emscripten_request_animation_frame(&WebGame::onAnimationFrame, this);
  }

  // Input the game does not take (a mouse moving with no button down, a key it does not play,
  // a size it has already) asks for no frame.
  void wakeForInput() {
    if (canvas_.hasEvents() || canvas_.resized()) wake();
  }

  // Work queued by any thread (the dispatcher's wake-up): the page is woken on its own thread.
  void wakeFromAnyThread() {
    if (emscripten_is_main_runtime_thread()) {
      wake();
    } else if (!wakePosted_.exchange(true)) {
      emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, &WebGame::onPostedWake, this);
    }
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
  void frame(double now) {
    frameAsked_ = false;
    const double elapsed = now - last_;
    last_ = now;
    const double limit = std::isfinite(due_) ? std::max(kMaxStep, due_) : kMaxStep;
    deliverEvents();
    session_.step(static_cast<float>(std::clamp(elapsed, 0.0, limit)));
    // A scene built at the end of this step shows after its first frame, which follows at once.
    const bool pictureChanged = session_.engine().scenes().awaitingFirstFrame() || session_.present();
    if (const std::string& scene = session_.engine().scenes().activeSceneName(); scene != sceneShown_) {
      sceneShown_ = scene;
      tellPageTheScene(scene.c_str());
    }
    due_ = pictureChanged ? 0 : session_.engine().secondsUntilDue();
    if (due_ <= 0) {
      resting_ = false;
      wake();
      return;
    }
    if (!resting_) session_.rest();
    resting_ = true;
    if (std::isfinite(due_)) timer_ = emscripten_set_timeout(&WebGame::onDue, due_ * 1000, this);
  }

  static EM_BOOL onAnimationFrame(double /*time*/, void* game) {
    static_cast<WebGame*>(game)->frame(emscripten_get_now() / 1000);
    return EM_FALSE;
  }
  static void onDue(void* game) {
    static_cast<WebGame*>(game)->timer_ = 0;
    static_cast<WebGame*>(game)->wake();
  }
  static void onPostedWake(void* game) {
    static_cast<WebGame*>(game)->wakePosted_ = false;
    static_cast<WebGame*>(game)->wake();
  }

  platform::DataFolder folder_;
  DataFolderStores stores_;
  platform::BrowserNotificationPresenter presenter_;
  std::unique_ptr<platform::LocalNotifications> notifications_;
  platform::Notifications::Scope remindersBound_;
  ServiceBindings services_;
  platform::BrowserUrlOpener opener_;
  platform::UrlOpener::Scope openerBound_;
  CanvasFrontEnd canvas_;
  GameSession session_;
  std::unique_ptr<SdlAudioOutput> audio_;
  std::atomic<bool> wakePosted_{false};
  std::string sceneShown_;
  bool notKeptShown_ = false;
  bool frameAsked_ = false;
  long timer_ = 0;
  bool resting_ = false;
  bool audioPaused_ = false;
  double last_ = emscripten_get_now() / 1000;
  double due_ = 0;
};

WebGame* game = nullptr;

}  // namespace
}  // namespace ripen::app

using ripen::app::CanvasFrontEnd;
using ripen::app::game;

extern "C" {

EMSCRIPTEN_KEEPALIVE void ripen_resize(int width, int height) {
  if (!game) return;
  game->canvas().resize(width, height);
  game->wakeForInput();
}

// phase: 0 down, 1 move, 2 up; mouse: 1 for the mouse, else `id` is the pointer's id.
EMSCRIPTEN_KEEPALIVE void ripen_pointer(int phase, int mouse, double id, double x, double y) {
  if (!game) return;
  const auto kind = phase == 0 ? CanvasFrontEnd::Phase::Down : phase == 1 ? CanvasFrontEnd::Phase::Move : CanvasFrontEnd::Phase::Up;
  game->canvas().pointer(kind, mouse != 0, static_cast<std::int64_t>(id), x, y);
  game->wakeForInput();
}

EMSCRIPTEN_KEEPALIVE void ripen_key(const char* key) {
  if (!game) return;
  game->canvas().key(key);
  game->wakeForInput();
}

EMSCRIPTEN_KEEPALIVE void ripen_back() {
  if (!game) return;
  game->canvas().back();
  game->wake();
}

// The answer stays valid until the next question.
EMSCRIPTEN_KEEPALIVE const char* ripen_ask(const char* question) {
  static std::string answer;
  answer = game ? game->ask(question) : "error: the game has not started";
  return answer.c_str();
}

// The current frame drawn whole, RGBA at the frame's size (the page's tests compare the canvas with it).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ripen_whole_frame() { return game ? game->wholeFrame().data() : nullptr; }

EMSCRIPTEN_KEEPALIVE void ripen_storage_failed(const char* why) {
  if (!game) return;
  game->storageFailed(why);
  game->wake();
}

EMSCRIPTEN_KEEPALIVE void ripen_visibility(int hidden) {
  if (!game) return;
  game->canvas().visibility(hidden != 0);
  game->deliverEvents();
  game->wake();
}

}  // extern "C"

int main() {
  game = new ripen::app::WebGame();
  EM_ASM(Module.page.started(););
  game->wake();
  return 0;
}
