#include "app/text/TextCommand.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>

#include "app/text/InterruptEndsInput.h"
#include "app/text/PrintableInput.h"
#include "app/text/TextGame.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/DataFolder.h"
#include "platform/DataFolderLock.h"

namespace ripen::app {

namespace {

constexpr const char* kUsage =
    "usage: ripen text [--data-dir DIR] [--events] [--sandbox] [--seed S] [--no-color] [--verbose]\n"
    "  --data-dir DIR  keep the progress in DIR (default $XDG_DATA_HOME/ripen, else ~/.local/share/ripen)\n"
    "  --events        print every bus event with its arguments as it is sent\n"
    "  --sandbox       add the board and next commands; nothing is read from or written to the data folder\n"
    "  --seed S        deal the pieces from seed S (0 to 4294967295), so a game can be repeated\n"
    "  --no-color      plain glyphs without colours (also when the output is not a terminal)\n"
    "  --verbose       every log line on stderr (in a terminal only warnings and errors otherwise)\n"
    "In the game, type help for the commands.\n";

// What the command line says before it is combined with what the caller knows about the streams:
// noColor stays apart from options.color because the colour also depends on the terminal.
struct TextArguments {
  TextGame::Options options;
  std::optional<std::filesystem::path> dataDir;
  bool noColor = false;
  bool help = false;
};

std::optional<std::uint32_t> seedOf(const std::string& text) {
  // Read into 64 bits so that 4294967296 parses and is then refused by the range check instead of
  // being cut down to 0. A sign, an empty text or trailing characters fail in from_chars or in the
  // comparison with the end.
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// The value of "--name VALUE" or "--name=VALUE" at args[i]; advances i past it.
std::optional<std::string> valueOf(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                                   std::string& error) {
  const std::string& word = args[i];
  // "--seed=5" gives "5", and "--seed=" gives an empty value rather than taking the next word; the
  // caller decides whether empty is acceptable.
  if (word.size() > name.size() && word.compare(0, name.size() + 1, name + "=") == 0) return word.substr(name.size() + 1);
  if (i + 1 >= args.size()) {
    error = name + " needs a value";
    return std::nullopt;
  }
  // The next word is taken whatever it looks like: in "--seed --events" the seed is "--events",
  // which seedOf() then refuses. Moving i on keeps the loop in parse() from reading the value as
  // an option.
  return args[++i];
}

bool isOption(const std::string& word, const std::string& name) {
  // The "=" is part of the comparison, so "--seeds" does not pass for "--seed".
  return word == name || word.compare(0, name.size() + 1, name + "=") == 0;
}

std::optional<TextArguments> parse(const std::vector<std::string>& args, std::string& error) {
  TextArguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--help" || word == "-h") {
      parsed.help = true;
    } else if (word == "--events") {
      parsed.options.events = true;
    } else if (word == "--sandbox") {
      parsed.options.sandbox = true;
    } else if (word == "--no-color") {
      parsed.noColor = true;
    } else if (word == "--verbose") {
      // taken by runText(args), before the game's log starts
    } else if (isOption(word, "--data-dir")) {
      const auto dir = valueOf(args, i, "--data-dir", error);
      if (!dir) return std::nullopt;
      if (dir->empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      parsed.dataDir = *dir;
    } else if (isOption(word, "--seed")) {
      const auto text = valueOf(args, i, "--seed", error);
      if (!text) return std::nullopt;
      parsed.options.seed = seedOf(*text);
      if (!parsed.options.seed) {
        error = "--seed takes a whole number from 0 to 4294967295, not \"" + PrintableInput::of(*text) + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown argument \"" + PrintableInput::of(word) + "\"";
      return std::nullopt;
    }
  }
  if (parsed.options.sandbox && parsed.dataDir) {
    error = "--sandbox uses no data folder, so --data-dir has no use with it";
    return std::nullopt;
  }
  return parsed;
}

// In a terminal the board is the screen: routine log lines would push it away, so only
// warnings and errors reach it while the game runs, unless the player asked for every line.
class QuietLogInTerminal {
 public:
  explicit QuietLogInTerminal(bool verbose) {
    if (verbose || isatty(STDERR_FILENO) != 1) return;
    previous_ = engine::Debug::SetSink([stderrSink = engine::Debug::StderrSink()](engine::Debug::Level level,
                                                                                 std::string_view line) {
      if (level != engine::Debug::Level::Info) stderrSink(level, line);
    });
    active_ = true;
  }
  ~QuietLogInTerminal() {
    if (active_) engine::Debug::SetSink(std::move(previous_));
  }
  QuietLogInTerminal(const QuietLogInTerminal&) = delete;
  QuietLogInTerminal& operator=(const QuietLogInTerminal&) = delete;

 private:
  engine::Debug::Sink previous_;
  bool active_ = false;
};

}  // namespace

int runText(const std::vector<std::string>& args) {
  const InterruptEndsInput interrupt;
  const QuietLogInTerminal quiet(std::find(args.begin(), args.end(), "--verbose") != args.end());
  return runText(args, std::cin, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1, isatty(STDIN_FILENO) != 1,
                 &InterruptEndsInput::requested);
}

int runText(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
            bool colorTerminal, bool echoInput, std::function<bool()> stopRequested) {
  std::string error;
  std::optional<TextArguments> parsed = parse(args, error);
  if (!parsed) {
    err << "ripen text: " << error << "\n" << kUsage;
    return 2;
  }
  if (parsed->help) {
    out << kUsage;
    return 0;
  }
  parsed->options.color = colorTerminal && !parsed->noColor;
  parsed->options.echo = echoInput;
  parsed->options.stopRequested = std::move(stopRequested);

  // One game per data folder: the lock is held until the store has closed.
  std::unique_ptr<platform::DataFolderLock> lock;
  std::optional<platform::DataFolder> folder;
  if (!parsed->options.sandbox) {
    folder = platform::DataFolder::open(parsed->dataDir);
    lock = platform::DataFolderLock::acquire(*folder, error);
    if (!lock) {
      err << "ripen text: " << error << "\n";
      return 1;
    }
  }
  // A store that cannot keep the progress says why (PreferenceStore::problem); the game tells
  // the player at the start and whenever it stores.
  const std::unique_ptr<engine::PreferenceStore> store =
      folder ? engine::PreferenceStore::open(folder->storeFile()) : engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs(*store);
  TextGame game(in, out, parsed->options);
  return game.run();
}

}  // namespace ripen::app
