#include "app/RunCommand.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/DataFolderStores.h"
#include "app/session/StopSignals.h"
#include "app/session/GameSession.h"
#include "app/BestTextRenderer.h"
#include "app/session/HeadlessFrontEnd.h"
#include "app/headless/LogRecorder.h"
#include "app/headless/RunOptions.h"
#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptedRun.h"
#include "platform/LocalClock.h"
#include "platform/LocalNotifications.h"
#include "platform/LoggingNotificationPresenter.h"

namespace ripen::app {

namespace {

constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;

constexpr const char* kUsage =
    "usage: ripen run --headless --script FILE [--scene NAME] [--data-dir DIR] [--step SECONDS] [--size WxH] [--seed S]\n"
    "  --script FILE   the commands to carry out, one a line (docs/headless-script.md)\n"
    "  --scene NAME    the scene to load (default demo; the game is main_scene)\n"
    "  --data-dir DIR  the data folder (default $XDG_DATA_HOME/ripen, else ~/.local/share/ripen)\n"
    "  --step SECONDS  the fixed frame time, 0.001 to 1 (default 1/60)\n"
    "  --size WxH      the screen in pixels, each side up to 4096 (default 540x960)\n"
    "  --seed S        deal the play scene's pieces from seed S (0 to 4294967295)\n";

int usageError(const std::string& error) {
  std::cerr << "ripen run: " << error << '\n' << kUsage;
  return 2;
}

// Stops reading once past the size limit, so that an endless stream (/dev/zero, a pipe that
// never closes its end) is refused instead of filling the memory.
bool readScript(const std::string& path, std::string& text, std::string& error) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    error = "script " + path + " is a folder, not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read script " + path;
    return false;
  }
  std::array<char, 64 * 1024> chunk;
  text.clear();
  while (in && text.size() <= kMaxScriptBytes) {
    in.read(chunk.data(), chunk.size());
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    error = "cannot read script " + path;
    return false;
  }
  if (text.size() > kMaxScriptBytes) {
    error = "script " + path + " is larger than 16 MiB";
    return false;
  }
  return true;
}

}  // namespace

int runHeadless(const std::vector<std::string>& args) {
  if (std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; })) {
    std::cout << kUsage;
    return 0;
  }
  std::string error;
  const auto options = RunOptions::parse(args, error);
  if (!options) return usageError(error);
  std::string text;
  if (!readScript(options->script, text, error)) {
    std::cerr << "ripen run: " << error << '\n';
    return 2;
  }
  const auto script = ScriptParser::parse(text);
  for (const std::string& line : script.errors) std::cerr << options->script << ": " << line << '\n';
  if (!script.ok()) return 2;

  // Noted from here on and until the services have gone, so that a signal while they close
  // does not cut their work short.
  const StopSignals stopSignals;
  LogRecorder log;  // from the start, so that the scene's start-up lines can be dumped
  // What the scene's components reach through engine::PlayerPrefs and
  // platform::CurrencyStorage; a store that cannot keep the progress says so in the log.
  const platform::DataFolder folder = platform::DataFolder::open(
      options->dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options->dataDir));
  auto lock = platform::DataFolderLock::acquire(folder, error);
  if (!lock) {
    std::cerr << "ripen run: " << error << '\n';
    return 1;
  }
  const DataFolderStores stores(folder, std::move(lock));
  // Reminders are log lines here; those overdue are shown at the start, as in the window.
  platform::LoggingNotificationPresenter presenter;
  const auto notifications = platform::LocalNotifications::open(folder.path(), presenter);
  platform::Notifications::Scope reminders(*notifications);
  notifications->showDue(platform::LocalClock::now());
  ScriptedRun scripted(folder.path());
  HeadlessFrontEnd frontEnd(options->width, options->height, makeTextRenderer());
  GameSession session(frontEnd);
  if (!scripted.start(session, *options, error)) {
    std::cerr << "ripen run: " << error << '\n';
    return 2;
  }
  return scripted.run(session, log, *options, script.commands, std::cout, std::cerr, &StopSignals::signal);
}

}  // namespace ripen::app
