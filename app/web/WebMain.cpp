// The game as a web page: the same session, stores and services as the window, behind the
// canvas front end. The page (page/shell.js) mounts the data folder from the browser's
// IndexedDB before main() runs, reports the canvas's size, the player's input and a browser
// storage that does not keep the folder through the exports below, and writes the data folder
// back to IndexedDB after every change. Its tests may play a headless script in the page
// instead of the player's game (the script mode, runScript below).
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
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/BestTextRenderer.h"
#include "app/DataFolderStores.h"
#include "app/headless/LogRecorder.h"
#include "app/headless/ScriptedRun.h"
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
#include "platform/BrowserNotificationPresenter.h"

namespace ripen::app {
namespace {

// The page is told which scene shows (data-scene on its root element), for its own use and its tests.
EM_JS(void, tellPageTheScene, (const char* name), { Module.page.sceneShown(UTF8ToString(name)); });
// The page shows the sentence over the game.
EM_JS(void, showNotKeptOnPage, (const char* sentence), { Module.page.notKept(UTF8ToString(sentence)); });

constexpr const char* kDataFolder = "/data/ripen";  // under the page's IndexedDB mount
// A script's data folder: fresh for each script, in the page's memory alone (never stored).
constexpr const char* kScriptFolder = "/tmp/ripen-script";
constexpr int kSampleRate = 48000;
constexpr double kMaxStep = 0.1;

std::unique_ptr<platform::DataFolderLock> lockFolder(const platform::DataFolder& folder) {
  std::string error;
  auto lock = platform::DataFolderLock::acquire(folder, error);
  if (!lock) engine::Debug::LogWarning(error);
  return lock;
}

// The canvas's size as the page gave it last (none yet: the game's own size until it does).
int pageWidth = 0;
int pageHeight = 0;

CanvasFrontEnd& sizedAsThePage(CanvasFrontEnd& canvas) {
  if (pageWidth > 0 && pageHeight > 0) canvas.resize(pageWidth, pageHeight);
  return canvas;
}

// The page's sound, mixing the game's now in the page: one output for the page's life, as the
// browser lets its AudioContext start only at a gesture of the player's, and a script's run
// may take the game's place. Its thread mixes whichever game is in the page; a game going away
// waits for a mix of its sound under way (playSound(nullptr)).
std::mutex soundMutex;
engine::AudioSystem* soundPlaying = nullptr;
std::unique_ptr<WorkletAudioOutput> sound;

void mixPageSound(float* out, int frames) {
  const std::lock_guard<std::mutex> lock(soundMutex);
  if (soundPlaying) {
    soundPlaying->mix(out, frames, kSampleRate, 2);
  } else {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  }
}

void playSound(engine::AudioSystem* audio) {
  const std::lock_guard<std::mutex> lock(soundMutex);
  soundPlaying = audio;
}

WorkletAudioOutput* pageSound(engine::AudioSystem& audio) {
  playSound(&audio);
  if (!sound) {
    std::string error;
    sound = WorkletAudioOutput::open(kSampleRate, &mixPageSound, error);
    if (!sound) engine::Debug::LogWarning("playing without sound: " + error);
  }
  if (sound) sound->setPaused(false);
  return sound.get();
}

class WebGame;
WebGame* game = nullptr;  // the page's game: the player's, or a script's run in its place
std::atomic<bool> wakePosted{false};  // a wake posted to the page's thread, not yet run

// Everything one page's game holds, made in the order the window makes it and kept until the
// page goes away or a script's run takes its place.
class WebGame {
 public:
  // The player's game (from the intro, on the data folder the browser keeps), or, with
  // `scripted`, a headless script's run on a fresh folder in the page's memory, with the
  // services as the script drives them and no scene yet (startScript).
  explicit WebGame(bool scripted = false)
      : log_(scripted ? std::make_unique<LogRecorder>() : nullptr),
        folder_(platform::DataFolder::open(std::filesystem::path(scripted ? kScriptFolder : kDataFolder))),
        stores_(folder_, lockFolder(folder_)),
        notifications_(platform::LocalNotifications::open(folder_.path(), presenter_, nullptr)),
        remindersBound_(*notifications_),
        services_(scripted ? nullptr : std::make_unique<ServiceBindings>(folder_.path())),
        scripted_(scripted ? std::make_unique<ScriptedRun>(folder_.path()) : nullptr),
        openerBound_(opener_),
        canvas_(makeTextRenderer()),
        session_(sizedAsThePage(canvas_)) {
    if (const std::string why = stores_.whyNotKept(); !why.empty()) {
      notKeptShown_ = true;
      showNotKeptOnPage(DataFolderStores::notKeptSentence(why).c_str());
    }
    // The player is back: a reminder to come back that came due while the page was closed is
    // not shown now.
    notifications_->dropDue(platform::LocalClock::now());
    notifications_->watch();
    std::string error;
    if (!scripted && !session_.loadScene(content::IntroScene::kName, error)) engine::Debug::LogError(error);
    session_.engine().dispatcher().setWakeUp([this] { wakeFromAnyThread(); });
    audio_ = pageSound(engine::AudioSystem::of(session_.world()));
  }

  // The frame and timer asked for are this game's; a wake posted by one of its threads goes to
  // the game in the page then.
  ~WebGame() {
    playSound(nullptr);
    if (frameAsked_) emscripten_cancel_animation_frame(frameRequest_);
    if (timer_ != 0) emscripten_clear_timeout(timer_);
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

  // A script's run: its scene and seed (ScriptedRun::start).
  bool startScript(const RunOptions& options, std::string& error) { return scripted_->start(session_, options, error); }

  // Carries out the script at its fixed step, the page's frames aside, shows its last frame
  // and answers {"exit": N, "out": the dumps, "err": the failed commands}. The page's frames
  // step the game on from there.
  std::string runScript(const RunOptions& options, const std::vector<ScriptCommand>& commands) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = scripted_->run(session_, *log_, options, commands, out, err);
    session_.present();
    sceneShown_ = session_.engine().scenes().activeSceneName();
    tellPageTheScene(sceneShown_.c_str());
    last_ = emscripten_get_now() / 1000;
    const nlohmann::json answer{{"exit", status}, {"out", out.str()}, {"err", err.str()}};
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
    frameRequest_ = emscripten_request_animation_frame(&WebGame::onAnimationFrame, this);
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
    } else if (!wakePosted.exchange(true)) {
      emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, &WebGame::onPostedWake, nullptr);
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

  static EM_BOOL onAnimationFrame(double /*time*/, void* self) {
    static_cast<WebGame*>(self)->frame(emscripten_get_now() / 1000);
    return EM_FALSE;
  }
  static void onDue(void* self) {
    static_cast<WebGame*>(self)->timer_ = 0;
    static_cast<WebGame*>(self)->wake();
  }
  static void onPostedWake(void* /*unused*/) {
    wakePosted = false;
    if (game) game->wake();
  }

  std::unique_ptr<LogRecorder> log_;  // a script's run: every line, for `dump log`
  platform::DataFolder folder_;
  DataFolderStores stores_;
  platform::BrowserNotificationPresenter presenter_;
  std::unique_ptr<platform::LocalNotifications> notifications_;
  platform::Notifications::Scope remindersBound_;
  std::unique_ptr<ServiceBindings> services_;  // the player's: the window's services
  std::unique_ptr<ScriptedRun> scripted_;      // a script's run
  platform::BrowserUrlOpener opener_;
  platform::UrlOpener::Scope openerBound_;
  CanvasFrontEnd canvas_;
  GameSession session_;
  WorkletAudioOutput* audio_;  // the page's (pageSound)
  std::string sceneShown_;
  bool notKeptShown_ = false;
  bool frameAsked_ = false;
  long frameRequest_ = 0;
  long timer_ = 0;
  bool resting_ = false;
  bool audioPaused_ = false;
  double last_ = emscripten_get_now() / 1000;
  double due_ = 0;
};

// The page's script mode (PageProbe::readScript): the game in the page gives way to the
// script's run, which starts from a fresh data folder of its own, as `ripen run --headless`
// on an empty --data-dir; the player's stored game is left as it is.
std::string runScript(const std::string& question) {
  std::string error;
  auto script = PageProbe::readScript(question, error);
  if (!script) return "error: " + error;
  const CanvasFrontEnd& canvas = game->canvas();
  RunOptions& options = script->options;
  if (options.width == 0) {
    options.width = canvas.width();
    options.height = canvas.height();
  }
  if (options.width != canvas.width() || options.height != canvas.height()) {
    return "error: the page draws " + std::to_string(canvas.width()) + "x" + std::to_string(canvas.height()) +
           " frames, not " + std::to_string(options.width) + "x" + std::to_string(options.height) +
           " (--size)";
  }
  delete game;
  game = nullptr;
  std::error_code ignored;
  std::filesystem::remove_all(kScriptFolder, ignored);
  game = new WebGame(true);
  std::string answer;
  if (game->startScript(options, error)) {
    answer = game->runScript(options, script->commands);
  } else {
    delete game;
    game = new WebGame();
    answer = "error: " + error;
  }
  game->wake();
  return answer;
}

}  // namespace
}  // namespace ripen::app

using ripen::app::CanvasFrontEnd;
using ripen::app::game;
using ripen::app::PageProbe;

extern "C" {

EMSCRIPTEN_KEEPALIVE void ripen_resize(int width, int height) {
  ripen::app::pageWidth = width;
  ripen::app::pageHeight = height;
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
  if (!game) {
    answer = "error: the game has not started";
  } else if (PageProbe::asksForScript(question)) {
    answer = ripen::app::runScript(question);
  } else {
    answer = game->ask(question);
  }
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
