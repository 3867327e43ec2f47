// The play scene: one engine frame during a game on a full board while merges play, one
// while the player drags the next piece over the board, a headless run from nothing to the
// first frame of "main_scene" (cold and warm), a frame of the intro while it moves (cold and
// warm), and the software rendering of a frame of a full board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "FreshProcess.h"
#include "app/BestTextRenderer.h"
#include "app/DataFolderStores.h"
#include "app/render/FrameRenderer.h"
#include "app/session/GameSession.h"
#include "app/session/HeadlessFrontEnd.h"
#include "app/session/ServiceBindings.h"
#include "content/IntroScene.h"
#include "content/MainScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Touch.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "model/SilentEventSender.h"
#include "platform/DataFolder.h"
#include "scene/CtrlGame.h"
#include "scene/CtrlIntro.h"
#include "scene/DragTransformMobile.h"
#include "tests/support/FinishedTutorial.h"

namespace {

using Quillmoor::Common::Event::EventManager;
using Quillmoor::Ripened::Events;

constexpr float kStep = 1.0f / 60;

// 24 tiles that do not merge, and (2, 2) free between two 1s and two 2s: a 1 dropped there
// ripens twice.
constexpr const char* kFullBoard =
    "45645\r\n"
    "56256\r\n"
    "41014\r\n"
    "56256\r\n"
    "45645\r\n";

// A new game on the full board with a 1 dropped on (2, 2), so that its merges play.
void dropIntoTheGap(Quillmoor::Ripened::CtrlGame& game) {
  game.onRestart();
  auto single = std::make_shared<Quillmoor::Ripened::GameBoard>(2);
  single->setPiece(0, 0, std::make_shared<Quillmoor::Ripened::GamePiece>(1));
  game.model->nextBoard = single;
  EventManager::SendEvent(Events::ON_NEXT_PIECE, {single});
  EventManager::SendEvent(Events::ON_PLACE_PIECE, {engine::Vector2{2, 2}});
}

// From nothing to the first frame of the play scene, drawn: front end (fonts included),
// engine, scene, one step, in seconds.
double startToFirstFrame() {
  const auto start = std::chrono::steady_clock::now();
  ripen::app::HeadlessFrontEnd frontEnd(540, 960, ripen::app::makeTextRenderer());
  ripen::app::GameSession session(frontEnd);
  std::string error;
  if (!session.loadScene(ripen::content::MainScene::kName, error)) return -1;
  session.step(kStep);
  benchmark::DoNotOptimize(session.render().data());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The cold figure, what the player waits for: each repetition in a fresh process, which draws
// every interface picture and reads every sound file and font.
void BM_MainSceneStartToFirstFrameCold(benchmark::State& state) {
  for (auto _ : state) {
    const auto seconds = inFreshProcess([] {
      const auto quiet = engine::Debug::SetSink({});
      const auto store = engine::PreferenceStore::inMemory();
      engine::PlayerPrefs::Scope prefs(*store);
      return startToFirstFrame();
    });
    if (!seconds || *seconds < 0) {
      state.SkipWithError("the fresh process could not load the play scene");
      break;
    }
    state.SetIterationTime(*seconds);
  }
}
BENCHMARK(BM_MainSceneStartToFirstFrameCold)
    ->Name("BM_MainSceneStartToFirstFrame/cold")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The same again in one process: the pictures, sounds and fonts of the first run are kept.
void BM_MainSceneStartToFirstFrameWarm(benchmark::State& state) {
  const auto quiet = engine::Debug::SetSink({});
  const auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs(*store);
  startToFirstFrame();
  for (auto _ : state) {
    if (startToFirstFrame() < 0) state.SkipWithError("the play scene could not load");
  }
  engine::Debug::SetSink(quiet);
}
BENCHMARK(BM_MainSceneStartToFirstFrameWarm)
    ->Name("BM_MainSceneStartToFirstFrame/warm")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A frame of the intro while its studio clip moves, as a front end plays it: a step of one clip
// frame (so the clip draws a new picture each time) and the frame presented. The intro starts
// again each time its clip ends. Seconds per frame.
double introFrames(int count) {
  ripen::app::HeadlessFrontEnd frontEnd(540, 960, ripen::app::makeTextRenderer());
  ripen::app::GameSession session(frontEnd);
  std::string error;
  double seconds = 0;
  for (int frame = 0; frame < count; ++frame) {
    constexpr float kClipFrame = 1.0f / 30;
    if (frame % 120 == 0) {  // 4 s, within the studio clip
      if (!session.loadScene(ripen::content::IntroScene::kName, error)) return -1;
      session.step(kClipFrame);
      session.present();
    }
    const auto start = std::chrono::steady_clock::now();
    session.step(kClipFrame);
    session.present();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return seconds / count;
}

// Cold: the intro's second frame in a fresh process, the first new picture of its clip.
void BM_IntroFrameCold(benchmark::State& state) {
  for (auto _ : state) {
    const auto seconds = inFreshProcess([] {
      const auto quiet = engine::Debug::SetSink({});
      const auto store = engine::PreferenceStore::inMemory();
      engine::PlayerPrefs::Scope prefs(*store);
      return introFrames(1);
    });
    if (!seconds || *seconds < 0) {
      state.SkipWithError("the fresh process could not play the intro");
      break;
    }
    state.SetIterationTime(*seconds);
  }
}
BENCHMARK(BM_IntroFrameCold)
    ->Name("BM_IntroFrame/cold")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Warm: the mean of the frames of the studio clip's first 4 s, played in one process.
void BM_IntroFrameWarm(benchmark::State& state) {
  const auto quiet = engine::Debug::SetSink({});
  const auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs(*store);
  for (auto _ : state) {
    const double seconds = introFrames(120);
    if (seconds < 0) {
      state.SkipWithError("the intro could not load");
      break;
    }
    state.SetIterationTime(seconds);
  }
  engine::Debug::SetSink(quiet);
}
BENCHMARK(BM_IntroFrameWarm)
    ->Name("BM_IntroFrame/warm")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The frames a player sees from the intro's last half second until the home screen has run
// for a second, in a fresh process on an empty data folder, with the window's stores and
// services: each frame is a step of the last frame's duration (at least 1/60 s) and the frame
// drawn, as the window plays them, on a screen of width x height pixels. The figure is the
// longest frame.
double longestFrameFromIntroToHomeScreen(int width, int height) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ripen-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  double longest = -1;
  {
    const platform::DataFolder data = platform::DataFolder::open(folder);
    const ripen::app::DataFolderStores stores(data, nullptr);  // a fresh folder of its own: no other game to keep out
    ripen::app::ServiceBindings services(data.path());
    ripen::app::HeadlessFrontEnd frontEnd(width, height, ripen::app::makeTextRenderer());
    ripen::app::GameSession session(frontEnd);
    std::string error;
    if (!session.loadScene(ripen::content::IntroScene::kName, error)) return -1;
    constexpr double kFrom = Quillmoor::Ripened::CtrlIntro::kChangeVideoDelay + Quillmoor::Ripened::CtrlIntro::kLoadGameDelay - 0.5;
    double played = 0;
    double homeFor = 0;
    float dt = kStep;
    while (homeFor < 1) {
      const auto start = std::chrono::steady_clock::now();
      const auto since = [&start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
      session.step(dt);
      played += dt;
      if (session.engine().scenes().awaitingFirstFrame()) {  // as the window: its first frame follows at once
        dt = static_cast<float>(std::max<double>(kStep, since()));
        session.step(dt);
        played += dt;
      }
      benchmark::DoNotOptimize(session.render().data());
      const double frame = since();
      if (session.engine().scenes().activeSceneName() == ripen::content::MainScene::kName) homeFor += dt;
      if (played >= kFrom) longest = std::max(longest, frame);
      dt = static_cast<float>(std::max<double>(kStep, frame));
    }
  }
  std::filesystem::remove_all(folder);
  return longest;
}

void BM_IntroToHomeScreenLongestFrame(benchmark::State& state) {
  for (auto _ : state) {
    const auto seconds = inFreshProcess([&state] {
      const auto quiet = engine::Debug::SetSink({});
      return longestFrameFromIntroToHomeScreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    });
    if (!seconds || *seconds < 0) {
      state.SkipWithError("the fresh process could not play the intro into the play scene");
      break;
    }
    state.SetIterationTime(*seconds);
  }
}
// The game's own size, and a phone's screen at a pixel ratio of 3 (the web page's canvas).
BENCHMARK(BM_IntroToHomeScreenLongestFrame)
    ->Args({540, 960})
    ->Args({1170, 2532})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_PlaySceneFrameWhileMergesPlay(benchmark::State& state) {
  const auto quiet = engine::Debug::SetSink({});
  const auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs(*store);
  storeFinishedTutorial();
  engine::Engine engine;
  engine.scenes().registerScene(ripen::content::MainScene::kName, &ripen::content::MainScene::build);
  engine.scenes().LoadScene(ripen::content::MainScene::kName);
  auto* game = engine.world().FindObjectOfType<Quillmoor::Ripened::CtrlGame>();
  game->seed = 7;
  game->levelAsset = kFullBoard;
  engine.step(kStep);
  for (auto _ : state) {
    if (game->playbackIdle()) {
      dropIntoTheGap(*game);
      engine.step(kStep);  // the frame that clears the last game's views is not one of play
    }
    const auto start = std::chrono::steady_clock::now();
    engine.step(kStep);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  engine::Debug::SetSink(quiet);
}
BENCHMARK(BM_PlaySceneFrameWhileMergesPlay)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A game on the scene's own board with the finger on the next piece, held past the drag
// threshold, then moved over the board a little every frame: the touch step's hit tests
// and camera look-ups, the drag's follow tween and the piece's locator, frame after frame.
void BM_PlaySceneFrameWhileDragging(benchmark::State& state) {
  const auto quiet = engine::Debug::SetSink({});
  const auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs(*store);
  storeFinishedTutorial();
  engine::Engine engine;
  engine.scenes().registerScene(ripen::content::MainScene::kName, &ripen::content::MainScene::build);
  engine.scenes().LoadScene(ripen::content::MainScene::kName);
  auto* game = engine.world().FindObjectOfType<Quillmoor::Ripened::CtrlGame>();
  game->seed = 7;
  game->startOnFirstFrame = true;
  engine.step(kStep);
  const engine::Camera* camera = engine::Camera::main(engine.world());
  if (!camera) state.SkipWithError("the play scene has no camera");
  const auto screenAt = [&](float x, float y) {
    const engine::Vector3 s = camera->WorldToScreenPoint({x, y, 0});
    return engine::Vector2{s.x, s.y};
  };
  engine::Touch& touch = engine::Touch::of(engine.world());
  touch.pointerDown(0, screenAt(2, -6.5f));
  for (int i = 0; i < 12; ++i) engine.step(kStep);  // past the drag threshold
  const auto* drag = game->nextPiece->GetComponent<Quillmoor::Ripened::DragTransformMobile>();
  if (!drag || !drag->dragging) state.SkipWithError("the finger did not pick the piece up");
  int frame = 0;
  for (auto _ : state) {
    // Back and forth across the board's middle rows, a cell every 20 frames.
    const float t = static_cast<float>(frame++ % 160) / 20;
    touch.pointerMove(0, screenAt(t < 4 ? t : 8 - t, -2.5f));
    engine.step(kStep);
  }
  touch.pointerUp(0, screenAt(2, -2.5f));
  engine::Debug::SetSink(quiet);
}
BENCHMARK(BM_PlaySceneFrameWhileDragging)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Every value and an "E" with its hint: 25 tiles (nothing resolves until a piece is placed).
constexpr const char* kFullBoardWithE =
    "45645\r\n"
    "56E56\r\n"
    "41614\r\n"
    "56256\r\n"
    "45645\r\n";

// One frame of the play scene drawn in software, display list and rasteriser, at
// range(0) x range(1) pixels: the full board with its frame and cells, the next piece below,
// the game screen's buttons, figures and power-ups.
void BM_SoftwareRenderPlayFrame(benchmark::State& state) {
  const auto quiet = engine::Debug::SetSink({});
  const auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs(*store);
  storeFinishedTutorial();
  ripen::app::HeadlessFrontEnd frontEnd(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                        ripen::app::makeTextRenderer());
  ripen::app::GameSession session(frontEnd);
  std::string error;
  if (!session.loadScene(ripen::content::MainScene::kName, error)) state.SkipWithError(error.c_str());
  auto* game = session.world().FindObjectOfType<Quillmoor::Ripened::CtrlGame>();
  game->seed = 7;
  game->levelAsset = kFullBoardWithE;
  game->startOnFirstFrame = true;  // the game screen over the board, not the home screen
  for (int i = 0; i < 30; ++i) session.step(kStep);  // past the tiles' pop
  for (auto _ : state) benchmark::DoNotOptimize(session.render().data());
  engine::Debug::SetSink(quiet);
}
BENCHMARK(BM_SoftwareRenderPlayFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// One frame of the play scene while the next piece is dragged over the full board, at
// range(0) x range(1) pixels, drawn as the window draws it: the engine's step excluded, the
// display list, what changed against the last frame, and only that drawn again (the piece's
// old and new place); the whole frame as a screenshot draws it is BM_SoftwareRenderPlayFrame.
void BM_PartialPlayFrameWhileDragging(benchmark::State& state) {
  const auto quiet = engine::Debug::SetSink({});
  const auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs(*store);
  storeFinishedTutorial();
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  ripen::app::HeadlessFrontEnd frontEnd(width, height, ripen::app::makeTextRenderer());
  ripen::app::GameSession session(frontEnd);
  std::string error;
  if (!session.loadScene(ripen::content::MainScene::kName, error)) state.SkipWithError(error.c_str());
  auto* game = session.world().FindObjectOfType<Quillmoor::Ripened::CtrlGame>();
  game->seed = 7;
  game->levelAsset = kFullBoardWithE;
  game->startOnFirstFrame = true;
  for (int i = 0; i < 30; ++i) session.step(kStep);
  const auto screenOf = [&](float x, float y) {
    const engine::Vector3 at = engine::Camera::main(session.world())->WorldToScreenPoint({x, y, 0});
    return ripen::app::ScreenPoint{at.x, at.y};
  };
  session.pointerDown(0, screenOf(2, -6.5f));
  for (int i = 0; i < 12; ++i) session.step(kStep);  // held long enough to be dragged
  ripen::app::FrameRenderer renderer(frontEnd.text());
  renderer.drawChanges(session.world(), width, height);
  int move = 0;
  std::int64_t changed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const float turn = static_cast<float>(move++ % 48) * 3.14159f / 24;
    session.pointerMove(0, screenOf(2 + std::cos(turn), -2.5f + std::sin(turn)));
    session.step(kStep);
    state.ResumeTiming();
    benchmark::DoNotOptimize(renderer.drawChanges(session.world(), width, height).data());
    for (const ripen::app::PixelRect& rect : renderer.changes()) changed += rect.area();
  }
  state.counters["changed_share"] =
      static_cast<double>(changed) / static_cast<double>(state.iterations()) / (static_cast<double>(width) * height);
  engine::Debug::SetSink(quiet);
}
BENCHMARK(BM_PartialPlayFrameWhileDragging)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
