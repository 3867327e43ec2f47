#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/headless/EventTrace.h"
#include "app/render/DisplayList.h"
#include "app/headless/LogRecorder.h"
#include "app/headless/ScriptCommand.h"
#include "app/headless/WalletTrace.h"
#include "platform/LocalClock.h"
#include "platform/MemoryClipboard.h"

namespace engine {
class GameObject;
}

namespace ripen::app {

class GameSession;
class ScriptedConfigSource;
class ServiceBindings;
class SocialScript;

// Carries out the commands of a headless script on a session at a fixed step. Dumps go to
// `out`; a command that cannot be carried out is reported on `err` as "line N: reason" and
// the run goes on. "dump log" shows what `log` recorded, "dump events" the bus events sent
// since the runner was made, "dump analytics" the analytics events recorded since the last
// one. "clock" fixes the local time the reminders are timed by, for the rest of the runner's
// life, and shows the reminders due by then.
class ScriptRunner {
 public:
  ScriptRunner(GameSession& session, LogRecorder& log, float step, std::ostream& out, std::ostream& err);

  // 0 when every command worked, 1 when any failed, 128 + N when signal N stopped the run
  // (stopWhen). After "quit" frames no longer advance (the engine has stopped) but dumps still
  // show what the game left behind; commands that would reach the game (pointers, click,
  // toggle, back, pause, resume, quit) fail.
  int run(const std::vector<ScriptCommand>& commands);

  // Asked before every command and every frame; once it names a signal (StopSignals::signal),
  // the game quits as on "quit", the log says so and the rest of the script is skipped.
  void stopWhen(std::function<int()> stopSignal) { stopSignal_ = std::move(stopSignal); }

  // The run's services, for the config, push, ads and signin commands and the dumps of the
  // analytics, ads, wallet and provider (without them those fail); the wallet's changes are
  // recorded from this call on. With them every frame first waits for what the ad network and
  // the game services were asked.
  void useServices(ServiceBindings& services, ScriptedConfigSource& config, std::filesystem::path dataFolder);
  // The social services, for the social commands; they settle before every frame.
  void useSocial(SocialScript& social) { social_ = &social; }

 private:
  // Each returns an empty string on success, else the reason it failed.
  std::string execute(const ScriptCommand& command);
  std::string frames(int count);
  // One frame, once the ad network has done what it was asked (headless runs hold it); none
  // once the run is stopped.
  void step();
  // Whether a signal has stopped the run; the first time it has, the game quits.
  bool stopped();
  void settleAds();
  std::string ads(const std::string& action);
  std::string dumpAds();
  std::string pointer(const ScriptCommand& command);
  std::string drag(const ScriptCommand& command);
  std::string key(const std::string& name);
  std::string dumpPlay(const std::string& text);
  std::string dumpEvents();
  std::string dumpScreens(const std::string& text);
  std::string toScreen(ScriptCommand::Units units, float x, float y, ScreenPoint& at) const;
  std::string click(const std::string& path);
  std::string toggle(const std::string& path, bool on);
  std::string screenshot(const std::string& file);
  std::string dumpTree(const std::string& path);
  std::string dumpLabel(const std::string& path);
  std::string dumpAnimator(const std::string& path);
  void dumpLog();
  std::string answerFetch(const ScriptCommand& command);
  std::string dumpAnalytics();
  std::string push(const ScriptCommand& command);
  std::string setSignIn(const std::string& outcome);
  std::string setClock(const std::string& localTime);
  void dumpNotifications();
  engine::GameObject* find(const std::string& path, std::string& error) const;
  void header(const ScriptCommand& command, const std::string& what);

  GameSession& session_;
  LogRecorder& log_;
  float step_;
  std::ostream& out_;
  std::ostream& err_;
  EventTrace events_;
  std::optional<WalletTrace> wallet_;  // with the services: the run's wallet
  ServiceBindings* services_ = nullptr;
  ScriptedConfigSource* config_ = nullptr;
  SocialScript* social_ = nullptr;
  std::filesystem::path dataFolder_;
  std::function<int()> stopSignal_;
  int stoppedBy_ = 0;  // the signal that stopped the run
  int line_ = 0;       // of the command being carried out
  std::int64_t analyticsSeen_ = 0;  // the last analytics event dumped
  // The clock a "clock" command set, for the rest of the run.
  std::optional<platform::LocalClock::Scope> clock_;
  // What the game copies for the player to share, for `dump clipboard`.
  platform::MemoryClipboard clipboard_;
  platform::Clipboard::Scope clipboardScope_{clipboard_};
};

}  // namespace ripen::app
