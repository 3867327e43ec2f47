#include "app/sdl/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/session/GameSession.h"
#include "app/sdl/SdlAudioOutput.h"
#include "app/sdl/SdlWindow.h"
#include "engine/media/AudioSystem.h"
#include "engine/log/Debug.h"
#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "platform/DesktopUrlOpener.h"

namespace ripen::app {

namespace {

constexpr int kSampleRate = 48000;
constexpr float kMaxStep = 0.1f;
constexpr auto kFrameTime = std::chrono::microseconds(16'667);

}  // namespace

int runInWindow(const std::string& scene, std::ostream& err) {
  std::string error;
  auto window = SdlWindow::open("Ripen", engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight, error);
  if (!window) {
    err << "ripen: " << error << '\n';
    return 1;
  }
  platform::DesktopUrlOpener browser;
  platform::UrlOpener::Scope opener(browser);
  GameSession session(*window);
  if (!session.loadScene(scene, error)) {
    err << "ripen: " << error << '\n';
    return 1;
  }
  engine::AudioSystem& audio = engine::AudioSystem::of(session.world());
  // Declared after the session, so the device closes before the world goes away.
  auto output = SdlAudioOutput::open(
      kSampleRate, [&audio](float* out, int frames) { audio.mix(out, frames, kSampleRate, 2); }, error);
  if (!output) engine::Debug::LogWarning("playing without sound: " + error);

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  bool audioPaused = false;
  while (!session.quitting()) {
    const auto frameStart = Clock::now();
    window->pollEvents(session);
    if (output && session.engine().paused() != audioPaused) {
      audioPaused = session.engine().paused();
      output->setPaused(audioPaused);
    }
    const float dt = std::min(std::chrono::duration<float>(frameStart - last).count(), kMaxStep);
    last = frameStart;
    session.step(dt);
    session.present();
    std::this_thread::sleep_until(frameStart + kFrameTime);
  }
  return 0;
}

}  // namespace ripen::app
