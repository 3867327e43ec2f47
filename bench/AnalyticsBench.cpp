// What analytics costs the main thread: logging one event (it is only queued), and the drain of
// 100,000 queued events when the game quits right after them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/AnalyticsLog.h"
#include "platform/LocalAnalytics.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::LocalAnalytics;

constexpr int kDrainedEvents = 100000;

std::size_t recordedIn(const std::filesystem::path& folder) {
  std::optional<engine::StoreFailure> failure;
  const auto log = platform::AnalyticsLog::open(folder / "ripen.db", failure);
  const auto rows = log ? log->eventsAfter(0, failure) : std::nullopt;
  return rows ? rows->size() : 0;
}

// The end of a game: five parameters, as "game_over" has. A fixed number of iterations keeps the
// queue below its limit, so every event is queued (none dropped) while the writer drains.
void BM_LogEvent(benchmark::State& state) {
  const TempFolder folder;
  LocalAnalytics analytics(folder.path());
  const platform::Analytics::Parameters parameters{
      {"game_xp", 40}, {"game_combo", 3}, {"game_max_combo", 2}, {"player_level", 1}, {"game_score", 139}};
  for (auto _ : state) analytics.logEvent("game_over", parameters);
  analytics.flush();
  if (analytics.dropped() != 0) state.SkipWithError("events were dropped");
}
BENCHMARK(BM_LogEvent)->Iterations(kDrainedEvents);

void BM_LogEventWithoutParameters(benchmark::State& state) {
  const TempFolder folder;
  LocalAnalytics analytics(folder.path());
  for (auto _ : state) analytics.logEvent("game_onPieceGrabbed");
  analytics.flush();
  if (analytics.dropped() != 0) state.SkipWithError("events were dropped");
}
BENCHMARK(BM_LogEventWithoutParameters)->Iterations(kDrainedEvents);

// 100,000 events are logged (not timed), then the service goes at once, as at quit: the time is
// that of writing what was still queued. Every event must be in the table afterwards.
void BM_DrainAtQuit(benchmark::State& state) {
  for (auto _ : state) {
    const TempFolder folder;
    auto analytics = std::make_optional<LocalAnalytics>(folder.path());
    for (int i = 0; i < kDrainedEvents; ++i) analytics->logEvent("game_onPiecePlaced", {{"n", i}});
    const auto start = std::chrono::steady_clock::now();
    analytics.reset();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (recordedIn(folder.path()) != static_cast<std::size_t>(kDrainedEvents)) state.SkipWithError("events were lost");
  }
  state.counters["events"] = kDrainedEvents;
}
BENCHMARK(BM_DrainAtQuit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
