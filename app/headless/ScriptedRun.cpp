#include "app/headless/ScriptedRun.h"

#include <utility>

#include "app/headless/ScriptRunner.h"
#include "app/headless/ScriptedConfigSource.h"
#include "app/session/GameSession.h"
#include "engine/core/World.h"
#include "scene/CtrlGame.h"
#include "services/WeightedRandomizer.h"
#include "ui/LanguageManager.h"

namespace ripen::app {

ScriptedRun::ScriptedRun(const std::filesystem::path& dataFolder)
    : dataFolder_(dataFolder),
      services_(dataFolder, makeConfigSource(),
                [this](const platform::HttpGet::Request& request, const std::atomic<bool>& cancelled) {
                  return graphAnswers_.fetch(request, cancelled);
                }),
      social_(services_.social(), graphAnswers_) {}

std::unique_ptr<platform::ConfigSource> ScriptedRun::makeConfigSource() {
  auto source = std::make_unique<ScriptedConfigSource>();
  fetchAnswer_ = source.get();
  return source;
}

bool ScriptedRun::start(GameSession& session, const RunOptions& options, std::string& error) {
  if (!session.loadScene(options.scene, error)) return false;
  if (options.seed) {
    auto* game = session.world().FindObjectOfType<Quillmoor::Ripened::CtrlGame>();
    if (!game) {
      error = "--seed needs a scene with a game (main_scene)";
      return false;
    }
    game->seed = options.seed;
    Quillmoor::Ripened::LanguageManager::Instance().seedRandom(*options.seed);  // the praise words
    Quillmoor::Ripened::WeightedRandomizer<int>::seed(*options.seed);          // the reward multipliers
  }
  services_.settle();
  return true;
}

int ScriptedRun::run(GameSession& session, LogRecorder& log, const RunOptions& options,
                     const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err,
                     std::function<int()> stopSignal) {
  ScriptRunner runner(session, log, options.step, out, err);
  runner.useServices(services_, *fetchAnswer_, dataFolder_);
  runner.useSocial(social_);
  if (stopSignal) runner.stopWhen(std::move(stopSignal));
  return runner.run(commands);
}

}  // namespace ripen::app
