#include "app/headless/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/session/GameSession.h"
#include "app/headless/ObjectPath.h"
#include "app/headless/AchievementsDump.h"
#include "app/headless/PlayDump.h"
#include "app/headless/AnalyticsDump.h"
#include "app/headless/AdsDump.h"
#include "app/headless/ConfigDump.h"
#include "app/headless/ProviderDump.h"
#include "app/headless/ScreensDump.h"
#include "app/headless/ScriptedConfigSource.h"
#include "app/headless/PanelDump.h"
#include "app/headless/SocialScript.h"
#include "app/session/ServiceBindings.h"
#include "platform/PushInbox.h"
#include "app/inspect/StoreInspector.h"
#include "app/headless/TreeDump.h"
#include "app/render/PngFile.h"
#include "app/session/StopSignals.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "model/DailyRecord.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "platform/Notifications.h"

namespace ripen::app {

namespace {

// The daily record of the data folder: the latest finished date, the run, the date in
// progress, then each date played with its best, oldest first.
std::string dailyRecordText() {
  const Quillmoor::Ripened::DailyRecord record = Quillmoor::Ripened::DailyRecord::load();
  const auto orNone = [](const std::string& day) { return day.empty() ? std::string("none") : day; };
  std::string text = "daily: last " + orNone(record.lastDay) + ", streak " + std::to_string(record.streak) + ", playing " +
                     orNone(record.playing) + "\n";
  for (const auto& best : record.bests) text += "  " + best.day + " best " + std::to_string(best.score) + "\n";
  return text;
}

using Kind = ScriptCommand::Kind;

// How long a config or push command waits for the service's thread.
constexpr std::chrono::milliseconds kServiceWait{2000};

// Frames that cover `seconds` at `step`, at least one for any positive time.
int framesFor(float seconds, float step) {
  // The small tolerance absorbs float rounding: 0.1 s at a step of 0.02 s divides to slightly more
  // than 5, which would round up to 6 frames, but less 0.0001 it gives 5. A time so short that the
  // tolerance swallows it still gets one frame through the max.
  if (seconds <= 0) return 0;
  const double frames = std::ceil(static_cast<double>(seconds) / step - 1e-4);
  return std::max(1, static_cast<int>(frames));
}

// Commands that hand the game input or events; once it has quit there is no game to take them.
bool reachesTheGame(Kind kind) {
  // Quit is in the list too, so a second quit is reported as an error. A new kind falls into the
  // default and stays allowed after the game has quit, so one that feeds the game has to be added
  // here.
  switch (kind) {
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
    case Kind::Tap:
    case Kind::Drag:
    case Kind::Key:
    case Kind::Click:
    case Kind::Toggle:
    case Kind::Ads:
    case Kind::Back:
    case Kind::Pause:
    case Kind::Resume:
    case Kind::Quit: return true;
    default: return false;
  }
}

}  // namespace

ScriptRunner::ScriptRunner(GameSession& session, LogRecorder& log, float step, std::ostream& out, std::ostream& err)
    : session_(session), log_(log), step_(step), out_(out), err_(err), events_(session.world()) {}

// Keeps the addresses of services and config, so both must outlive the commands that use them. The
// two are set together, which is why answerFetch tests only config_ before it uses services_.
// Without this call the commands that depend on them return an error.
void ScriptRunner::useServices(ServiceBindings& services, ScriptedConfigSource& config, std::filesystem::path dataFolder) {
  services_ = &services;
  config_ = &config;
  dataFolder_ = std::move(dataFolder);
  wallet_.emplace();
}

std::string ScriptRunner::answerFetch(const ScriptCommand& command) {
  if (!config_) return "this run has no scripted configuration";
  // An answer or a hang is refused once the fetch has been answered. After a real answer the call
  // waits, for kServiceWait at the longest, until the service has finished the fetch, so the next
  // command sees its outcome. A hang hands over no answer, so there is nothing to wait for.
  const bool taken = command.kind == Kind::ConfigHang
                         ? config_->hang()
                         : config_->answer({command.kind == Kind::ConfigSucceed, command.text});
  if (!taken) return "the configuration fetch has been answered already";
  if (command.kind != Kind::ConfigHang && !services_->config().waitForFetch(kServiceWait)) {
    return "the configuration fetch did not finish";
  }
  return {};
}

std::string ScriptRunner::dumpAnalytics() {
  if (!services_) return "this run has no analytics service";
  // Flushed before the folder is read, so events the service may still hold are not missed.
  // analyticsSeen_ lives in the runner and is handed to every such dump.
  services_->analytics().flush();
  return AnalyticsDump::since(dataFolder_, analyticsSeen_, out_);
}

std::string ScriptRunner::setSignIn(const std::string& outcome) {
  if (!services_) return "this run has no game services";
  using SignIn = platform::LocalGameServices::SignIn;
  // Whatever is neither "succeed" nor "fail" counts as cancel; the parser lets through only those
  // three words.
  services_->gameServices().setSignInOutcome(outcome == "succeed" ? SignIn::Succeed
                                             : outcome == "fail"  ? SignIn::Fail
                                                                  : SignIn::Cancel);
  return {};
}

std::string ScriptRunner::push(const ScriptCommand& command) {
  if (!services_) return "this run has no push service";
  // Read before posting. With 3 messages delivered so far, the wait below is for the 4th; if the
  // count were taken after the post, a quick delivery could already be in it and the wait would be
  // for a 5th that never comes.
  const std::size_t before = services_->push().delivered();
  std::string error;
  platform::PushMessage message{command.path, {}};
  // An empty text leaves the key out of the message altogether instead of sending it with an empty
  // value.
  if (!command.text.empty()) message.data["text"] = command.text;
  if (!platform::PushInbox(dataFolder_).post(message, error)) return error;
  if (!services_->push().waitForDeliveries(before + 1, kServiceWait)) return "the message was not delivered";
  return {};
}

// Returns 0 when all went well and 1 when any command failed. A stop signal takes precedence and
// gives 128 plus its number, the shell's convention: 130 for an interrupt (2), 143 for a
// termination request (15).
int ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
  int status = 0;
  for (const ScriptCommand& command : commands) {
    // Set before stopped() is called, because the log message there names this line.
    line_ = command.line;
    if (stopped()) break;
    const std::string error = execute(command);
    if (!error.empty()) {
      err_ << "line " << command.line << ": " << error << '\n';
      status = 1;
    }
  }
  out_.flush();
  return stoppedBy_ != 0 ? 128 + stoppedBy_ : status;
}

// Remembers the first signal it sees in stoppedBy_, so the log entry and the quit request happen
// once and later calls just return true. Without a stopSignal_ callback it is false.
bool ScriptRunner::stopped() {
  if (stoppedBy_ != 0) return true;
  if (!stopSignal_ || (stoppedBy_ = stopSignal_()) == 0) return false;
  engine::Debug::Log(std::string("Stopped by ") + StopSignals::name(stoppedBy_) + " at line " + std::to_string(line_) +
                     ": the game quits as on quit and the rest of the script is skipped");
  // The game may have quit earlier in the script; asking again is avoided.
  if (!session_.quitting()) session_.quitRequested();
  return true;
}

std::string ScriptRunner::execute(const ScriptCommand& command) {
  if (session_.quitting() && reachesTheGame(command.kind)) {
    return "the game has quit; after quit only frames, wait, screenshot, dump, clock and echo are carried out";
  }
  settleAds();
  switch (command.kind) {
    case Kind::Frames: return frames(command.count);
    case Kind::Wait: return frames(framesFor(command.seconds, step_));
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
    case Kind::Tap: return pointer(command);
    case Kind::Drag: return drag(command);
    case Kind::Key: return key(command.text);
    case Kind::Click: return click(command.path);
    case Kind::Toggle: return toggle(command.path, command.on);
    case Kind::Back: session_.backKey(); return {};
    case Kind::Pause: session_.applicationPause(true); return {};
    case Kind::Resume: session_.applicationPause(false); return {};
    case Kind::Quit: session_.quitRequested(); return {};
    case Kind::Screenshot: return screenshot(command.text);
    case Kind::DumpTree: header(command, "dump tree"); return dumpTree(command.path);
    case Kind::DumpLabel: header(command, "dump label"); return dumpLabel(command.path);
    case Kind::DumpAnimator: header(command, "dump animator"); return dumpAnimator(command.path);
    case Kind::DumpLog: header(command, "dump log"); dumpLog(); return {};
    case Kind::DumpBoard: header(command, "dump board"); return dumpPlay(PlayDump::board(session_.world()));
    case Kind::DumpNext: header(command, "dump next"); return dumpPlay(PlayDump::next(session_.world()));
    case Kind::DumpRecords: header(command, "dump records"); out_ << StoreInspector::describeAll(); return {};
    case Kind::DumpEvents: header(command, "dump events"); return dumpEvents();
    case Kind::DumpStats: header(command, "dump stats"); return dumpPlay(PlayDump::stats(session_.world()));
    case Kind::DumpCoins: header(command, "dump coins"); out_ << WalletTrace::balanceLine(); return {};
    case Kind::DumpWallet:
      header(command, "dump wallet");
      if (!wallet_) return "this run has no wallet to follow";
      out_ << wallet_->describe();
      return {};
    case Kind::DumpAds: header(command, "dump ads"); return dumpAds();
    case Kind::Ads: return ads(command.text);
    case Kind::DumpScreens: header(command, "dump screens"); return dumpScreens(ScreensDump::screens(session_.world()));
    case Kind::DumpScore: header(command, "dump score"); return dumpScreens(ScreensDump::score(session_.world()));
    case Kind::DumpFocus: header(command, "dump focus"); return dumpScreens(ScreensDump::focus(session_.world()));
    case Kind::DumpConfig: header(command, "dump config"); out_ << ConfigDump::describe(session_.world()); return {};
    case Kind::DumpAnalytics: header(command, "dump analytics"); return dumpAnalytics();
    case Kind::DumpAchievements:
      header(command, "dump achievements");
      out_ << AchievementsDump::describe(session_.world());
      return {};
    case Kind::ConfigSucceed:
    case Kind::ConfigFail:
    case Kind::ConfigHang: return answerFetch(command);
    case Kind::Push: return push(command);
    case Kind::SocialLogin:
    case Kind::SocialContacts:
    case Kind::SocialPictures: return social_ ? social_->apply(command) : "this run has no social services";
    case Kind::DumpPanel: header(command, "dump panel"); out_ << PanelDump::describe(session_.world()); return {};
    case Kind::DumpClipboard:
      header(command, "dump clipboard");
      out_ << "clipboard: " << (clipboard_.text().empty() ? "(empty)" : clipboard_.text()) << "\n";
      return {};
    case Kind::DumpDaily: header(command, "dump daily"); out_ << dailyRecordText(); return {};
    case Kind::SignIn: return setSignIn(command.text);
    case Kind::DumpProvider:
      header(command, "dump provider");
      if (!services_) return "this run has no game services";
      out_ << ProviderDump::describe(services_->gameServices().snapshot());
      return {};
    case Kind::Echo: out_ << command.text << '\n'; return {};
    case Kind::Clock: return setClock(command.text);
    case Kind::DumpNotifications: header(command, "dump notifications"); dumpNotifications(); return {};
  }
  return "unknown command";
}

void ScriptRunner::header(const ScriptCommand& command, const std::string& what) {
  // Shows the line as written in the script; the fixed name stands in for a command that was built
  // without source text.
  out_ << "== line " << command.line << ": " << (command.source.empty() ? what : command.source) << '\n';
}

std::string ScriptRunner::frames(int count) {
  // Stops early once the game is quitting, without an error. After a quit, frames and wait
  // therefore succeed but run nothing.
  for (int i = 0; i < count && !session_.quitting(); ++i) step();
  return {};
}

// The one place where a frame is run, shared by frames, tap and drag. Everything the services have
// ready is delivered before session_.step, so the frame that follows already sees it; moving the
// step up would delay those callbacks by a frame.
void ScriptRunner::step() {
  if (stopped()) return;
  if (services_) services_->gameServices().drain();
  if (social_) social_->settle();
  settleAds();
  session_.step(step_);
}

// The network's thread has reported what it was asked to do (or waits for the script), so the
// next frame hands the same callbacks to the game in every run.
void ScriptRunner::settleAds() {
  // Running out of time gives only a warning and the command goes on. Without services it does
  // nothing.
  if (services_ && !services_->ads().settle(kServiceWait)) err_ << "warning: the ad network did not settle\n";
}

std::string ScriptRunner::ads(const std::string& action) {
  if (!services_) return "this run has no ad network";
  platform::LocalRewardedVideos& network = services_->ads();
  using Pause = platform::LocalRewardedVideos::Pause;
  // Releases the network from the pause it is held in, provided it is the expected one. Settling
  // first lets its thread reach that pause, or pausing() could be read too early; settling
  // afterwards lets the consequences arrive before the next command. If the pause is a different
  // one, endPause is not called and the given message is returned.
  const auto endPause = [&](Pause pause, const char* otherwise) -> std::string {
    settleAds();
    if (network.pausing() != pause || !network.endPause(pause, kServiceWait)) return otherwise;
    settleAds();
    return {};
  };
  if (action == "load" || action == "nofill") {
    // Chosen before the pause ends, so that the load now waiting already gets this outcome.
    network.setNoFill(action == "nofill");
    return endPause(Pause::Load, "the ad network is not loading a video (one is loaded or playing)");
  }
  if (action == "finish") return endPause(Pause::Clip, "no video is playing");
  if (action == "fail") {
    // Only arranges how the next show will go, so there is nothing to settle yet.
    network.failNextShow();
    return {};
  }
  if (action == "close") {
    if (!network.playing()) return "no video is playing";
    network.closeEarly();
  } else if (action == "expire") {
    if (!network.isLoaded()) return "no video is loaded";
    network.expire();
  }
  // Reached by close and expire, whose effects are waited for here.
  settleAds();
  return {};
}

std::string ScriptRunner::dumpAds() {
  if (!services_) return "this run has no ad network";
  out_ << AdsDump::describe(session_.world(), services_->ads());
  return {};
}

std::string ScriptRunner::toScreen(ScriptCommand::Units units, float x, float y, ScreenPoint& at) const {
  at = {x, y};
  // Screen units pass through unchanged and need no camera. World units are taken on the plane z =
  // 0 and projected by the main camera as it stands at this moment.
  if (units == ScriptCommand::Units::Screen) return {};
  const engine::Camera* camera = engine::Camera::main(session_.world());
  if (!camera) return "no camera to place world units on the screen";
  const engine::Vector3 screen = camera->WorldToScreenPoint({x, y, 0});
  at = {screen.x, screen.y};
  return {};
}

std::string ScriptRunner::pointer(const ScriptCommand& command) {
  ScreenPoint at;
  if (std::string error = toScreen(command.units, command.x, command.y, at); !error.empty()) return error;
  switch (command.kind) {
    case Kind::PointerDown: session_.pointerDown(command.finger, at); break;
    case Kind::PointerMove: session_.pointerMove(command.finger, at); break;
    case Kind::PointerUp: session_.pointerUp(command.finger, at); break;
    default:
      session_.pointerDown(command.finger, at);
      // The frame between down and up lets the game see the finger held; without it both would
      // fall between the same two frames.
      step();
      session_.pointerUp(command.finger, at);
      break;
  }
  return {};
}

// Down on the first point, then one move a frame along the path, each segment taking an equal
// share of the time (a repeated point holds the finger still), so that the last frame's move
// reaches the last point; then up there.
std::string ScriptRunner::drag(const ScriptCommand& command) {
  std::vector<ScreenPoint> path;
  for (const ScriptCommand::Point& p : command.points) {
    ScreenPoint at;
    // The whole path is converted before the finger goes down. A missing camera therefore fails
    // the drag with no input sent, and a camera that moves during the drag does not bend the path.
    if (std::string error = toScreen(command.units, p.x, p.y, at); !error.empty()) return error;
    path.push_back(at);
  }
  // Needs two points or more, which the parser ensures; with a single one path.size() - 2 below
  // would wrap around to a huge index.
  const auto segments = static_cast<float>(path.size() - 1);
  const auto pointAt = [&](float share) {
    const float along = std::clamp(share * segments, 0.0f, segments);
    // Held to the last segment so that path[i + 1] exists at the end. With three points a share of
    // 0.75 gives along = 1.5, so i = 1 and t = 0.5, the middle of the second segment; a share of 1
    // gives along = 2, held to i = 1 with t = 1, the last point.
    const auto i = std::min(static_cast<std::size_t>(along), path.size() - 2);
    const float t = along - static_cast<float>(i);
    return ScreenPoint{path[i].x + (path[i + 1].x - path[i].x) * t, path[i].y + (path[i + 1].y - path[i].y) * t};
  };
  const int count = framesFor(command.seconds, step_);
  session_.pointerDown(command.finger, path.front());
  // Counts from 1 because the down event already covers the start. With 5 frames the shares are
  // 0.2, 0.4, 0.6, 0.8 and 1.
  for (int i = 1; i <= count && !session_.quitting(); ++i) {
    session_.pointerMove(command.finger, pointAt(static_cast<float>(i) / static_cast<float>(count)));
    step();
  }
  // Sent even when the game quit partway, so the down above is matched by an up.
  session_.pointerUp(command.finger, path.back());
  return {};
}

std::string ScriptRunner::key(const std::string& name) {
  if (name == "Back") {
    session_.backKey();
  } else {
    session_.keyDown(name);
  }
  return {};
}

std::string ScriptRunner::dumpPlay(const std::string& text) {
  // PlayDump reports a missing game by returning empty text, which becomes an error here so that a
  // dump is not silently blank.
  if (text.empty()) return "no game in this scene (or before its first frame)";
  out_ << text;
  return {};
}

std::string ScriptRunner::dumpScreens(const std::string& text) {
  if (text.empty()) return "no screens in this scene";
  out_ << text;
  return {};
}

std::string ScriptRunner::dumpEvents() {
  // Tells a scene without a game, which is an error, from a game with no new events, which prints
  // nothing and succeeds.
  if (!events_.installed()) return "no game in this scene, so no bus events";
  for (const std::string& line : events_.takeNew()) out_ << line << '\n';
  return {};
}

// On a null result error is filled in, and callers return it as it is.
engine::GameObject* ScriptRunner::find(const std::string& path, std::string& error) const {
  engine::GameObject* object = ObjectPath::resolve(session_.world(), path);
  if (!object) error = "no object at '" + path + "'";
  return object;
}

std::string ScriptRunner::click(const std::string& path) {
  std::string error;
  engine::GameObject* object = find(path, error);
  if (!object) return error;
  auto* button = object->GetComponent<engine::Button>();
  if (!button) return "'" + path + "' is not a button";
  // Click() does the press and tells whether it was accepted, so no separate check comes before
  // it, unlike in toggle().
  if (!button->Click()) return "button '" + path + "' is not interactable";
  return {};
}

std::string ScriptRunner::toggle(const std::string& path, bool on) {
  std::string error;
  engine::GameObject* object = find(path, error);
  if (!object) return error;
  auto* toggle = object->GetComponent<engine::Toggle>();
  if (!toggle) return "'" + path + "' is not a toggle";
  if (!toggle->IsInteractable()) return "toggle '" + path + "' is not interactable";
  // Sets the wanted state instead of flipping it, so the script need not know the present one.
  toggle->setIsOn(on);
  return {};
}

std::string ScriptRunner::screenshot(const std::string& file) {
  std::string error;
  // Renders on the spot without stepping the game, so taking a picture does not shift the frames
  // that follow.
  if (!PngFile::write(file, session_.render(), error)) return error;
  return {};
}

std::string ScriptRunner::dumpTree(const std::string& path) {
  if (path.empty()) {
    out_ << TreeDump::of(session_.world());
    return {};
  }
  std::string error;
  engine::GameObject* object = find(path, error);
  if (!object) return error;
  out_ << TreeDump::of(*object);
  return {};
}

std::string ScriptRunner::dumpLabel(const std::string& path) {
  std::string error;
  engine::GameObject* object = find(path, error);
  if (!object) return error;
  // The object's own label, else the first one below it (the caption of a button).
  const auto* text = object->GetComponentInChildren<engine::Text>(true);
  if (!text) return "no label at '" + path + "'";
  out_ << text->text() << '\n';
  return {};
}

std::string ScriptRunner::dumpAnimator(const std::string& path) {
  std::string error;
  engine::GameObject* object = find(path, error);
  if (!object) return error;
  const auto* animator = object->GetComponent<engine::Animator>();
  if (!animator) return "no animator at '" + path + "'";
  // Only layer 0 is described, here and in the transition line below.
  const auto state = animator->GetCurrentAnimatorStateInfo(0);
  out_ << "state " << (state.name.empty() ? "(none)" : std::string(state.name)) << '\n';
  out_ << "in transition " << (animator->IsInTransition(0) ? "yes" : "no") << '\n';
  const auto& controller = animator->controller();
  // Without a controller there are no parameters to list; the two lines already written are the
  // whole dump.
  if (!controller) return {};
  std::vector<std::pair<std::string, std::string>> lines;
  const auto& parameters = controller->parameters();
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    // The index into the controller's parameters is also the index the animator stores values
    // under, so values must be fetched before the sort below changes the order.
    const bool value = animator->parameterValue(static_cast<int>(i));
    const bool trigger = parameters[i].type == engine::AnimatorController::ParameterType::Trigger;
    // Triggers are worded as set or unset to set them apart from plain bools, which show true or
    // false.
    lines.emplace_back(parameters[i].name, trigger ? (value ? "set" : "unset") : (value ? "true" : "false"));
  }
  // Sorted by name, so the dump does not depend on the order in which the controller declares its
  // parameters.
  std::sort(lines.begin(), lines.end());
  for (const auto& [name, value] : lines) out_ << name << " = " << value << '\n';
  return {};
}

void ScriptRunner::dumpLog() {
  for (const std::string& line : log_.takeNew()) out_ << line << '\n';
}

}  // namespace ripen::app

namespace ripen::app {

std::string ScriptRunner::setClock(const std::string& localTime) {
  const auto time = platform::LocalClock::parse(localTime);
  if (!time) return "'" + localTime + "' is not a local date and time";
  // The earlier value is destroyed before the new one is built, so the two never exist side by
  // side. This happens only after the text has parsed; a bad time leaves the clock as it was.
  clock_.reset();
  clock_.emplace(*time);
  // Comes after the new time is in place and is given that same time, so reminders due by then are
  // handled at once, without waiting for a frame.
  platform::Notifications::current().showDue(*time);
  return {};
}

void ScriptRunner::dumpNotifications() {
  const auto pending = platform::Notifications::current().pending();
  if (pending.empty()) out_ << "no pending reminders\n";
  for (const platform::Reminder& reminder : pending) {
    // The number in brackets is the due time less the current one: with the clock at 12:00:00, a
    // reminder for 12:01:30 reads "in 90 s". It is negative for one whose time has passed but that
    // is still pending.
    out_ << "reminder " << reminder.id << " at " << platform::LocalClock::format(reminder.due) << " (in "
         << reminder.due - platform::LocalClock::now() << " s): " << reminder.title << ": " << reminder.text << '\n';
  }
}

}  // namespace ripen::app
