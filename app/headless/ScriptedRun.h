#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/headless/RunOptions.h"
#include "app/headless/ScriptCommand.h"
#include "app/headless/ScriptedGraphFetch.h"
#include "app/headless/SocialScript.h"
#include "app/session/ServiceBindings.h"

namespace ripen::app {

class GameSession;
class LogRecorder;
class ScriptedConfigSource;

// A headless script's run on a session of any front end (`ripen run --headless`, the web
// page's script mode): the outside services as the script drives them (the configuration
// answered by `config`, the profile pictures by `social pictures`, the ad network held until
// `ads`, a sign-in answered at once), the options' scene and seed, and the commands carried
// out at the options' fixed step. Make it before the session and let it go after, as
// ServiceBindings.
class ScriptedRun {
 public:
  explicit ScriptedRun(const std::filesystem::path& dataFolder);

  // Loads the options' scene, deals the play scene from the options' seed, and waits until
  // the services have settled; false with the reason in `error` (no such scene, a seed for a
  // scene without a game).
  bool start(GameSession& session, const RunOptions& options, std::string& error);
  // Carries out the commands (ScriptRunner::run): dumps to `out`, failed commands to `err`;
  // 0, 1 when any failed, 128 + N when `stopSignal` named signal N.
  int run(GameSession& session, LogRecorder& log, const RunOptions& options, const std::vector<ScriptCommand>& commands,
          std::ostream& out, std::ostream& err, std::function<int()> stopSignal = {});

 private:
  std::unique_ptr<platform::ConfigSource> makeConfigSource();

  std::filesystem::path dataFolder_;
  ScriptedGraphFetch graphAnswers_;
  ScriptedConfigSource* fetchAnswer_ = nullptr;  // owned by services_
  ServiceBindings services_;
  SocialScript social_;
};

}  // namespace ripen::app
