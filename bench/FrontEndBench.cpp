// Front-end timings: a headless run's start to its first frame, the window's first frame
// (needs a display: run under Xvfb, `Xvfb :99 & DISPLAY=:99 bench_FrontEndBench`), and the
// software rendering of one 540 x 960 frame of the demo scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "FreshProcess.h"
#include "app/render/PixelBuffer.h"
#include "app/session/GameSession.h"
#include "app/BestTextRenderer.h"
#include "app/session/HeadlessFrontEnd.h"
#include "engine/log/Debug.h"

#if RIPEN_WITH_SDL
#include "app/sdl/AudioOpening.h"
#include "app/sdl/SdlWindow.h"
#endif

namespace {

using ripen::app::GameSession;
using ripen::app::HeadlessFrontEnd;

constexpr float kStep = 1.0f / 60;

// From nothing to the first frame drawn: front end (fonts included), engine, scene, one step.
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
  const auto quiet = engine::Debug::SetSink({});
  for (auto _ : state) {
    HeadlessFrontEnd frontEnd(540, 960, ripen::app::makeTextRenderer());
    GameSession session(frontEnd);
    std::string error;
    if (!session.loadScene("demo", error)) state.SkipWithError(error.c_str());
    session.step(kStep);
    benchmark::DoNotOptimize(session.render().data());
  }
  engine::Debug::SetSink(quiet);
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SoftwareRenderDemoFrame(benchmark::State& state) {
  const auto quiet = engine::Debug::SetSink({});
  HeadlessFrontEnd frontEnd(540, 960, ripen::app::makeTextRenderer());
  GameSession session(frontEnd);
  std::string error;
  if (!session.loadScene("demo", error)) state.SkipWithError(error.c_str());
  session.step(kStep);
  for (auto _ : state) {
    session.step(kStep);  // something moves each frame, as in play
    benchmark::DoNotOptimize(session.render().data());
  }
  engine::Debug::SetSink(quiet);
}
BENCHMARK(BM_SoftwareRenderDemoFrame)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

#if RIPEN_WITH_SDL
constexpr int kSampleRate = 48000;

// From nothing to the first frame on screen, in a fresh process each time, as the window
// starts: SDL video, window, the audio device opening on its thread, engine, scene, one step,
// the frame drawn and presented; for the demo scene and for the intro, the scene the game opens
// on. Starting the program itself (about 15 ms to load its libraries) comes before.
void windowFirstFrame(benchmark::State& state, const char* scene) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display (run under Xvfb with DISPLAY set)");
    return;
  }
  for (auto _ : state) {
    const auto seconds = inFreshProcess([scene] {
      const auto quiet = engine::Debug::SetSink({});
      const auto start = std::chrono::steady_clock::now();
      std::string error;
      auto window = ripen::app::SdlWindow::open("Ripen", 540, 960, error);
      if (!window) return -1.0;
      GameSession session(*window);
      ripen::app::AudioOpening sound(kSampleRate, [](float*, int) {});
      if (!session.loadScene(scene, error)) return -1.0;
      session.step(kStep);
      session.present();
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    if (!seconds || *seconds < 0) {
      state.SkipWithError("no window in the fresh process");
      break;
    }
    state.SetIterationTime(*seconds);
  }
}
void BM_WindowFirstFrame(benchmark::State& state) { windowFirstFrame(state, "demo"); }
void BM_WindowFirstFrameIntro(benchmark::State& state) { windowFirstFrame(state, "intro"); }
BENCHMARK(BM_WindowFirstFrameIntro)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
#endif

}  // namespace

// Telling a changed 540 x 960 frame from the one shown last: the digest of its bytes.
void BM_FrameDigest(benchmark::State& state) {
  ripen::app::PixelBuffer frame(540, 960);
  frame.fill({0.95f, 0.93f, 0.88f, 1});
  for (auto _ : state) benchmark::DoNotOptimize(frame.digest());
}
BENCHMARK(BM_FrameDigest)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
