#include "app/sdl/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/session/GameSession.h"
#include "app/sdl/AudioOpening.h"
#include "app/sdl/SdlAudioOutput.h"
#include "app/sdl/SdlWindow.h"
#include "engine/media/AudioSystem.h"
#include "engine/log/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "platform/DesktopUrlOpener.h"
#include "app/sdl/SdlClipboard.h"

namespace ripen::app {

namespace {

constexpr int kSampleRate = 48000;
constexpr float kMaxStep = 0.1f;
constexpr auto kFrameTime = std::chrono::microseconds(16'667);

using Clock = std::chrono::steady_clock;

// Work queued by other threads wakes the window while it sleeps, for as long as it lives.
class WakeOnDispatch {
 public:
  explicit WakeOnDispatch(engine::MainThreadDispatcher& dispatcher) : dispatcher_(dispatcher) {
    dispatcher_.setWakeUp(&SdlWindow::wake);
  }
  ~WakeOnDispatch() { dispatcher_.setWakeUp(nullptr); }
  WakeOnDispatch(const WakeOnDispatch&) = delete;
  WakeOnDispatch& operator=(const WakeOnDispatch&) = delete;

 private:
  engine::MainThreadDispatcher& dispatcher_;
};

// The step after a frame: while the picture changes or something runs every frame, frames
// come at about 60 a second; otherwise the window sleeps until input arrives or the next
// timed thing is due. Steps are at most kMaxStep, except after a sleep for something due:
// that step may cover the time slept, up to the due time, so the due thing comes in it.
class FramePacer {
 public:
  // Waits as the last frame asks and returns the step of the next frame.
  float waitForNextFrame(SdlWindow& window, GameSession& session, bool pictureChanged) {
    const double due = pictureChanged ? 0 : session.engine().secondsUntilDue();
    if (due > 0) {
      if (!resting_) {
        session.rest();
        returnFreedMemory();
      }
      resting_ = true;
      window.waitForEvents(due);
    } else {
      resting_ = false;
      std::this_thread::sleep_until(last_ + kFrameTime);
    }
    const auto now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    const double limit = std::isfinite(due) ? std::max<double>(kMaxStep, due) : kMaxStep;
    return static_cast<float>(std::min(elapsed, limit));
  }

 private:
  // What the busy frames freed (pictures painted once, texts no longer shown, a scene's
  // start-up) goes back to the system when the window comes to rest, instead of staying in the
  // allocator's free lists.
  static void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
  }

  Clock::time_point last_ = Clock::now();
  bool resting_ = false;
};

}  // namespace

int runInWindow(const std::string& scene, std::ostream& err) {
  std::string error;
  const std::filesystem::path geometryFile = WindowGeometry::defaultFile();
  auto window = SdlWindow::open("Ripen", engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight, error,
                                WindowGeometry::load(geometryFile));
  if (!window) {
    err << "ripen: " << error << '\n';
    return 1;
  }
  platform::DesktopUrlOpener browser;
  platform::UrlOpener::Scope opener(browser);
  SdlClipboard clipboard;
  platform::Clipboard::Scope clipboardScope(clipboard);
  GameSession session(*window);
  engine::AudioSystem& audio = engine::AudioSystem::of(session.world());
  // Declared after the session, so the device closes before the world goes away.
  AudioOpening sound(kSampleRate, [&audio](float* out, int frames) { audio.mix(out, frames, kSampleRate, 2); });
  if (!session.loadScene(scene, error)) {
    err << "ripen: " << error << '\n';
    return 1;
  }
  const WakeOnDispatch wakeOnDispatch(session.engine().dispatcher());

  FramePacer pacer;
  bool audioPaused = false;
  bool pictureChanged = true;
  while (!session.quitting()) {
    const float dt = pacer.waitForNextFrame(*window, session, pictureChanged);
    window->pollEvents(session);
    SdlAudioOutput* output = sound.output();
    if (output && session.engine().paused() != audioPaused) {
      audioPaused = session.engine().paused();
      output->setPaused(audioPaused);
    }
    session.step(dt);
    pictureChanged = session.present();
  }
  window->geometry().save(geometryFile);
  return 0;
}

}  // namespace ripen::app
