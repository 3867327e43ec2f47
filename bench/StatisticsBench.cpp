// Opening the statistics screen from the home screen, to its first frame drawn: the click, the
// lifetime record read from the store for the first time (decrypted and parsed), the figures,
// chart and board filled, one frame stepped and drawn by the software renderer at 540 x 960.
// Cold: each repetition in a fresh process whose play scene is up on the home screen and has
// not read the record yet. With 10 and with 10,000 games stored: the record keeps running
// sums, the last 50 scores and a score histogram, so both cost the same.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/BestTextRenderer.h"
#include "app/session/GameSession.h"
#include "app/session/HeadlessFrontEnd.h"
#include "bench/FreshProcess.h"
#include "content/MainScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "foundation/SecurePlayerPrefs.h"
#include "model/GameModel.h"
#include "platform/BuildSettings.h"
#include "scene/CtrlGame.h"
#include "tests/support/FinishedTutorial.h"
#include "tests/support/PlayedGames.h"

namespace {

constexpr float kStep = 1.0f / 60;

// Seconds from the click to the drawn frame; negative when the scene or the control is missing.
double openStatistics(int games) {
  const auto quiet = engine::Debug::SetSink({});
  const auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs(*store);
  storeFinishedTutorial();
  Quillmoor::Ripened::SecurePlayerPrefs::SetObject(Quillmoor::Ripened::GameModel::LIFETIME_KEY,
                                                   playedGames(games).toNrbf(), platform::BuildSettings::statePassword());
  Quillmoor::Ripened::SecurePlayerPrefs::Save();
  ripen::app::HeadlessFrontEnd frontEnd(540, 960, ripen::app::makeTextRenderer());
  ripen::app::GameSession session(frontEnd);
  std::string error;
  if (!session.loadScene(ripen::content::MainScene::kName, error)) return -1;
  for (int i = 0; i < 3; ++i) session.step(kStep);
  benchmark::DoNotOptimize(session.render().data());
  engine::GameObject* canvas = session.world().Find("Canvas");
  engine::GameObject* control = canvas ? canvas->findChildPath("HomeScreen/StatisticsButton") : nullptr;
  if (!control) return -1;

  const auto start = std::chrono::steady_clock::now();
  if (!control->GetComponent<engine::Button>()->Click()) return -1;
  session.step(kStep);
  benchmark::DoNotOptimize(session.render().data());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpenStatisticsScreenCold(benchmark::State& state) {
  const int games = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const auto seconds = inFreshProcess([games] { return openStatistics(games); });
    if (!seconds || *seconds < 0) {
      state.SkipWithError("the fresh process could not open the statistics screen");
      break;
    }
    state.SetIterationTime(*seconds);
  }
}
BENCHMARK(BM_OpenStatisticsScreenCold)
    ->Name("BM_OpenStatisticsScreen/cold")
    ->ArgName("games")
    ->Arg(10)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
