// The play scene: one engine frame during a game on a full board while merges play, a
// headless run from nothing to the first frame of "main_scene", and the software rendering
// of a frame of a full board.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "app/BestTextRenderer.h"
#include "app/render/FrameRenderer.h"
#include "app/session/GameSession.h"
#include "app/session/HeadlessFrontEnd.h"
#include "content/MainScene.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "model/SilentEventSender.h"
#include "scene/CtrlGame.h"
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
// engine, scene (its sounds read from assets/ the first time, then kept), one step. The cold
// variant runs once, first, in a process that has read no sound yet.
void BM_MainSceneStartToFirstFrame(benchmark::State& state) {
  const auto quiet = engine::Debug::SetSink({});
  const auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs(*store);
  for (auto _ : state) {
    ripen::app::HeadlessFrontEnd frontEnd(540, 960, ripen::app::makeTextRenderer());
    ripen::app::GameSession session(frontEnd);
    std::string error;
    if (!session.loadScene(ripen::content::MainScene::kName, error)) state.SkipWithError(error.c_str());
    session.step(kStep);
    benchmark::DoNotOptimize(session.render().data());
  }
  engine::Debug::SetSink(quiet);
}
BENCHMARK(BM_MainSceneStartToFirstFrame)->Name("BM_MainSceneStartToFirstFrame/cold")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MainSceneStartToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
