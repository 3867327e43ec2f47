// The play scene's frames while the remote configuration is fetched over HTTP from a server
// on 127.0.0.1 that takes 5 seconds to answer: the fetch runs on its worker thread, so no
// frame waits for it. Each frame also reads the multiplier table, as the end of a game does;
// the frame after the answer activates the fetched values and builds the tables.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/session/ServiceBindings.h"
#include "content/MainScene.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "services/CtrlFirebase.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;
using Quillmoor::Ripened::CtrlFirebase;

constexpr float kStep = 1.0f / 60;

void BM_FramesDuringASlowConfigurationFetch(benchmark::State& state) {
  const auto quiet = engine::Debug::SetSink({});
  const auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs(*store);
  LoopbackHttpServer server({200, R"({"multiplier_level_0_value_2": 50})", 5000ms});
  ::setenv("RIPEN_REMOTE_CONFIG_URL", server.url().c_str(), 1);
  for (auto _ : state) {
    ripen::app::ServiceBindings services(std::nullopt);
    engine::Engine engine;
    engine.scenes().registerScene(ripen::content::MainScene::kName, &ripen::content::MainScene::build);
    engine.scenes().LoadScene(ripen::content::MainScene::kName);
    auto* firebase = engine.world().FindObjectOfType<CtrlFirebase>();
    engine.step(kStep);  // the scene's first frame: every Start

    const auto fetchStart = std::chrono::steady_clock::now();
    std::chrono::duration<double> longest{0};
    int frames = 0;
    while (!firebase->isReady()) {
      const auto start = std::chrono::steady_clock::now();
      engine.step(kStep);
      benchmark::DoNotOptimize(firebase->GetMultipliers(600));
      longest = std::max<std::chrono::duration<double>>(longest, std::chrono::steady_clock::now() - start);
      ++frames;
      std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    state.counters["longest_frame_ms"] = longest.count() * 1000;
    state.counters["frames"] = frames;
    state.counters["fetch_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - fetchStart).count();
    if (firebase->GetMultipliers(0).at(2) != 50) state.SkipWithError("the fetched table was not built");
  }
  ::unsetenv("RIPEN_REMOTE_CONFIG_URL");
  engine::Debug::SetSink(quiet);
}
BENCHMARK(BM_FramesDuringASlowConfigurationFetch)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
