#include "app/CommandLine.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/DemoCommand.h"
#include "app/PushCommand.h"
#include "app/PlayCommand.h"
#include "app/RunCommand.h"
#include "app/analytics/AnalyticsCommand.h"
#include "app/inspect/InspectCommand.h"
#include "app/notifications/NotificationsCommand.h"
#include "app/replay/ReplayCommand.h"
#include "app/simulate/SimulateCommand.h"
#include "app/stats/StatsCommand.h"
#include "app/text/TextCommand.h"
#include "ripen/ProgramVersion.h"

namespace ripen::app {

namespace {

constexpr const char* kUsage =
    "usage: ripen [COMMAND] [OPTIONS]\n"
    "\n"
    "  ripen [--data-dir DIR] [--verbose]\n"
    "                             the game in a window; without a display, in the terminal. The window\n"
    "                             writes its log to $XDG_STATE_HOME/ripen/ripen.log (else\n"
    "                             ~/.local/state/ripen/ripen.log) and shows only warnings and errors on\n"
    "                             stderr; --verbose shows every line there too\n"
    "  ripen [TEXT OPTIONS]       the game in the terminal\n"
    "  ripen text [--events] [--sandbox] [--seed S] [--no-color] [--verbose] [--data-dir DIR]\n"
    "                             the game in the terminal (docs/terminal-game.md)\n"
    "  ripen run --headless --script FILE [--scene NAME] [--data-dir DIR] [--step SECONDS] [--size WxH] [--seed S]\n"
    "                             run a scene without a display and execute a script (docs/headless-script.md)\n"
    "  ripen simulate --games N --seed S [--bot random|greedy|all]\n"
    "                             bots play whole games on the rule model and print statistics\n"
    "  ripen inspect [--data-dir DIR]\n"
    "                             decrypt and print every stored record\n"
    "  ripen analytics [--data-dir DIR] [--json]\n"
    "                             summarise the recorded analytics events, or export them (docs/analytics.md)\n"
    "  ripen stats [--data-dir DIR] [--json]\n"
    "                             the figures of every finished game, as text or JSON (docs/statistics.md)\n"
    "  ripen push [--data-dir DIR] SENDER [TEXT...]\n"
    "                             hand a push message to the game running on that data folder\n"
    "  ripen notifications [--data-dir DIR] [--show-due]\n"
    "                             list the pending reminders (docs/reminder.md)\n"
    "  ripen replay [best|last|N] [--data-dir DIR] [--file F] [--write F] [--headless]\n"
    "                             play a kept game (or a replay file) back in the window, or print it\n"
    "                             turn by turn without one; --write F writes it to a file (docs/replays.md)\n"
    "  ripen demo                 the engine's demo scene in a window\n"
    "  ripen --version            the program's name and version\n"
    "  ripen --help               this text\n"
    "\n"
    "In the window: drag a piece with the mouse or a finger, or use the keyboard: the arrows move\n"
    "the piece over the board, Space or R turns it, Enter drops it, B recycles it, W arms the\n"
    "magic wand (then click a tile), Escape goes back.\n";

// One row of the command table: the exact word to match and the function that receives the words
// after it.
struct Command {
  std::string_view name;
  std::function<int(const std::vector<std::string>&)> run;
};

const std::vector<Command>& commands() {
  static const std::vector<Command> all = {
      {"text", [](const std::vector<std::string>& args) { return runText(args); }},
      {"inspect", [](const std::vector<std::string>& args) { return runInspect(args); }},
      {"notifications", [](const std::vector<std::string>& args) { return runNotifications(args); }},
      {"run", runHeadless},
      {"simulate", runSimulate},
      {"demo", runDemo},
      {"push", runPush},
      {"analytics", [](const std::vector<std::string>& args) { return runAnalytics(args); }},
      {"stats", [](const std::vector<std::string>& args) { return runStats(args); }},
      {"replay", [](const std::vector<std::string>& args) { return runReplay(args); }},
  };
  return all;
}

int usageError(const std::string& message) {
  std::fprintf(stderr, "ripen: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
  // Skips argv[0], the program's name, so argc has to be at least 1.
  std::vector<std::string> words(argv + 1, argv + argc);
  // No words and an empty first word both give an empty string here. The words.empty() test below
  // tells them apart: the former starts the game, the latter is an unknown command.
  const std::string first = words.empty() ? "" : words.front();
  if (first == "--help" || first == "-h" || first == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (first == "--version") {
    std::printf("%s %s\n", ripen_generated::kProgramName, ripen_generated::kProgramVersion);
    return 0;
  }
  // Without a command: the window, or the terminal game without a display or with its options.
  if (words.empty() || first.starts_with("--")) return runPlay(words);
  // The match is exact and case-sensitive. For "simulate --games 5" the command receives "--games"
  // and "5", without its own name, whereas runPlay above gets the words whole because there is no
  // command word to remove.
  for (const Command& command : commands()) {
    if (first == command.name) return command.run({words.begin() + 1, words.end()});
  }
  return usageError("unknown command '" + first + "'");
}

}  // namespace ripen::app
