// The achievement hub's costs: a counter change walking the eleven tracks, storing all of them
// (serialize, Base64, commit to the SQLite file) and reading them back at start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "achievements/DAchievementCatalogue.h"
#include "achievements/DAchievementHub.h"
#include "achievements/DAchievementStore.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

using Quillmoor::Ripened::DAchievementCatalogue;
using Quillmoor::Ripened::DAchievementHub;
using Quillmoor::Ripened::DAchievementStore;

// The hub on "Managers" after its first frame, on a store in a file.
struct HubRun {
  const TempFolder folder;
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::open(folder / "ripen.db");
  engine::PlayerPrefs::Scope prefs{*store};
  engine::Engine engine;
  DAchievementHub* hub = nullptr;

  HubRun() {
    hub = &engine.world().CreateObject("Managers").AddComponent<DAchievementHub>();
    engine.step(1.0f / 60);
  }
};

void BM_AchievementCounterChange(benchmark::State& state) {
  HubRun run;
  for (auto _ : state) run.hub->incVal("two", 0);  // touches the lines track, unlocks nothing
}
BENCHMARK(BM_AchievementCounterChange);

void BM_SaveAchievementsToFile(benchmark::State& state) {
  HubRun run;
  for (auto _ : state) benchmark::DoNotOptimize(run.hub->saveAchievements());
}
BENCHMARK(BM_SaveAchievementsToFile);

void BM_ReadStoredAchievements(benchmark::State& state) {
  HubRun run;
  for (auto _ : state) {
    for (std::size_t i = 0; i < DAchievementCatalogue::kTrackCount; ++i) {
      benchmark::DoNotOptimize(DAchievementStore::read(i));
    }
  }
}
BENCHMARK(BM_ReadStoredAchievements);

}  // namespace
