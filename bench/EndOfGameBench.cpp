// The counters of the play scene against their timing, at 60 fixed frames a second: the lose
// popup's coins (0 to 80 in 1.2 s), the coins popup's (80 to 240 in 1.6 s) and the score
// (120 to 170 at 50 points a second, 1 s). Each run starts the counter and plays frames until
// the label shows the end; the counters report the frame it was reached, the frame it was due
// and the error in frames.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/MainScene.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/LocalCurrencyStorage.h"
#include "scene/CtrlGame.h"
#include "services/CtrlAdsManager.h"
#include "services/CtrlFirebase.h"
#include "tests/support/FinishedTutorial.h"
#include "ui/CtrlUIManager.h"

namespace {

using Quillmoor::Ripened::CtrlUIManager;
using Quillmoor::Ripened::GameModelStatus;

constexpr float kStep = 1.0f / 60;
constexpr int kMostFrames = 600;

enum Counter { kLosePopUp = 0, kCoinsPopUp = 1, kScore = 2 };

struct CounterCase {
  const char* name;
  float seconds;
  std::string end;
};

const CounterCase kCases[] = {
    {"lose", CtrlUIManager::kLoseCountSeconds, "80"},
    {"coins", CtrlUIManager::kCoinsCountSeconds, "240"},
    {"score", 50 * CtrlUIManager::kScoreSecondsPerPoint, "170"},
};

class FinishedGame {
 public:
  FinishedGame() {
    storeFinishedTutorial();
    engine_.scenes().registerScene(ripen::content::MainScene::kName, &ripen::content::MainScene::build);
    engine_.scenes().LoadScene(ripen::content::MainScene::kName);
    game_ = engine_.world().FindObjectOfType<Quillmoor::Ripened::CtrlGame>();
    game_->seed = 7;
    game_->startOnFirstFrame = true;
    engine_.step(kStep);
    engine_.step(kStep);
    ui_ = game_->ui;
    Quillmoor::Ripened::CtrlFirebase& config = *Quillmoor::Ripened::CtrlFirebase::Instance();
    config.threshold1();
    config.level1Multipliers = config.level2Multipliers = config.level3Multipliers = {{2, 0}, {3, 1}, {4, 0}};
    game_->model->stats->mergeCounts[0] = 40;
    Quillmoor::Ripened::CtrlAdsManager::Instance()->GetRewardMultiplier(0);
  }

  // Starts the counter; the frames until its label shows the end.
  int framesToTheEnd(Counter counter) {
    engine::Text* label = start(counter);
    int frames = 0;
    while (label->text() != kCases[counter].end && frames < kMostFrames) {
      engine_.step(kStep);
      ++frames;
    }
    return frames;
  }

 private:
  engine::Text* start(Counter counter) {
    switch (counter) {
      case kLosePopUp:
        ui_->closeLosePopUp(false);
        game_->model->status = GameModelStatus::FINISHED;
        ui_->showLosePopUp();
        return ui_->totalCoinsLosePopUp.get();
      case kCoinsPopUp:
        ui_->showCoinsPopUp();
        return ui_->totalCoinsCoinsPopUp.get();
      case kScore:
        game_->model->status = GameModelStatus::STARTED;
        ui_->gameScoreGameScreen.get()->setText("120");
        game_->model->stats->score = 170;
        ui_->onPiecePlaced(nullptr);
        return ui_->gameScoreGameScreen.get();
    }
    return nullptr;
  }

  std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs_{*store_};
  std::unique_ptr<platform::LocalCurrencyStorage> coins_ = platform::LocalCurrencyStorage::inMemory();
  platform::CurrencyStorage::Scope wallet_{*coins_};
  engine::Engine engine_;
  Quillmoor::Ripened::CtrlGame* game_ = nullptr;
  CtrlUIManager* ui_ = nullptr;
};

void BM_CounterReachesItsEnd(benchmark::State& state) {
  const auto quiet = engine::Debug::SetSink({});
  const auto counter = static_cast<Counter>(state.range(0));
  FinishedGame scene;
  int reached = 0;
  for (auto _ : state) reached = scene.framesToTheEnd(counter);
  const int due = static_cast<int>(std::lround(kCases[counter].seconds / kStep));
  state.counters["reached_frame"] = reached;
  state.counters["due_frame"] = due;
  state.counters["error_frames"] = std::abs(reached - due);
  state.SetLabel(kCases[counter].name);
  engine::Debug::SetSink(quiet);
}
BENCHMARK(BM_CounterReachesItsEnd)->ArgName("counter")->Arg(kLosePopUp)->Arg(kCoinsPopUp)->Arg(kScore)->Unit(benchmark::kMicrosecond);

}  // namespace
