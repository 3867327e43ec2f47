#include "app/simulate/SimulateCommand.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>

#include <unistd.h>

#include "app/simulate/GreedyBot.h"
#include "app/simulate/ProgressLine.h"
#include "app/simulate/RandomBot.h"
#include "model/GameModel.h"
#include "model/SilentEventSender.h"

namespace ripen::app {

namespace {

using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GameModelStatus;

constexpr const char* USAGE =
    "usage: ripen simulate --games N --seed S [--bot random|greedy|all]\n"
    "  --games N  whole games per bot, 1 to 1000000 (default 100)\n"
    "  --seed S   seed of the first game, 0 to 4294967295 (default 1); game i uses S + i\n"
    "  --bot B    random, greedy or all (default all)\n";

constexpr long long MAX_GAMES = 1000000;
// A game this long means a fault in the rules, not a good player.
constexpr int MAX_MOVES_PER_GAME = 100000;

// Keeps wrong arguments apart from failures during the games: the first end with the usage and
// exit code 2, the others with 1.
class UsageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct Options {
  long long games = 100;
  std::uint32_t seed = 1;
  std::vector<std::string> bots{"random", "greedy"};
  bool help = false;
};

// The whole text must be the number: "12x" stops before the end and " 12" or "+12" does not parse
// at all. A value too large for long long fails through the error code.
long long parseNumber(const std::string& option, const std::string& text, long long low, long long high) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    throw UsageError(option + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                     ", got \"" + text + "\"");
  }
  return value;
}

Options parseOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--help" || option == "-h") {
      // Parsing goes on after this, so a wrong argument later in the line still ends in an error
      // instead of the help.
      options.help = true;
      continue;
    }
    if (option != "--games" && option != "--seed" && option != "--bot") throw UsageError("unknown argument \"" + option + "\"");
    if (i + 1 >= args.size()) throw UsageError(option + " needs a value");
    // The next word is the value whatever it looks like, so "--games --seed" fails as a number. A
    // repeated option overwrites its earlier value.
    const std::string& value = args[++i];
    if (option == "--games") {
      options.games = parseNumber(option, value, 1, MAX_GAMES);
    } else if (option == "--seed") {
      options.seed = static_cast<std::uint32_t>(parseNumber(option, value, 0, std::numeric_limits<std::uint32_t>::max()));
    } else if (value == "all") {
      options.bots = {"random", "greedy"};
    } else if (value == "random" || value == "greedy") {
      options.bots = {value};
    } else {
      throw UsageError("--bot wants random, greedy or all, got \"" + value + "\"");
    }
  }
  return options;
}

struct GameResult {
  int score = 0;
  int moves = 0;
  int merges = 0;
  int explosions = 0;
  int combos = 0;
};

// Any name but "greedy" gives the random bot; parseOptions has already limited the names to the
// two.
std::unique_ptr<Bot> makeBot(const std::string& name, std::uint32_t seed) {
  if (name == "greedy") return std::make_unique<GreedyBot>(seed);
  return std::make_unique<RandomBot>(seed);
}

// Starts the model afresh, as simulateBot reuses it, and reads the totals once the game has ended.
GameResult playGame(GameModel& model, Bot& bot) {
  model.InitModel();
  model.StartGame();
  while (model.status == GameModelStatus::STARTED) {
    if (!bot.playMove(model)) throw std::logic_error("the " + bot.name() + " bot found no place for the held piece");
    if (model.stats->moves.size() > MAX_MOVES_PER_GAME) throw std::logic_error("a game ran past the move limit");
  }
  GameResult result;
  result.score = model.stats->score;
  result.moves = static_cast<int>(model.stats->moves.size());
  result.combos = model.stats->comboCount;
  for (const auto& move : model.stats->moves) {
    result.merges += static_cast<int>(move->merges.size());
    // An explosion is a merge whose value is E, and it counts among the merges as well.
    result.explosions += static_cast<int>(std::count_if(move->merges.begin(), move->merges.end(), [](const auto& merge) {
      return merge->value == Quillmoor::Ripened::GamePiece::E;
    }));
  }
  return result;
}

// Takes its own copy of the values because it sorts them. There must be at least one, which the
// lower limit of --games ensures.
void printRow(const char* label, std::vector<int> values) {
  std::sort(values.begin(), values.end());
  const double mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
  const std::size_t n = values.size();
  // An even count takes the mean of the middle two: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.0.
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
  std::printf("  %-11s %10.1f %10.1f %10d\n", label, mean, median, values.back());
}

void printReport(const std::string& bot, const std::vector<GameResult>& results, double seconds) {
  // The floor on the seconds keeps the rate from dividing by zero.
  std::printf("%s bot: %zu games in %.3f s (%.0f games/s)\n", bot.c_str(), results.size(), seconds,
              static_cast<double>(results.size()) / std::max(seconds, 1e-9));
  std::printf("  %-11s %10s %10s %10s\n", "", "mean", "median", "max");
  // Picks one field out of all results through a member pointer, so each row needs just its label
  // and field.
  const auto column = [&](int GameResult::*field) {
    std::vector<int> values;
    values.reserve(results.size());
    for (const GameResult& r : results) values.push_back(r.*field);
    return values;
  };
  printRow("score", column(&GameResult::score));
  printRow("moves", column(&GameResult::moves));
  printRow("merges", column(&GameResult::merges));
  printRow("explosions", column(&GameResult::explosions));
  printRow("combos", column(&GameResult::combos));
  std::fflush(stdout);
}

// A model that reaches no listener and stores nothing, with the tutorial behind the player, so
// that every game is a normal one.
void prepareModel(GameModel& model) {
  model.setEventSender(Quillmoor::Ripened::SilentEventSender::shared());
  model.setStorage(GameModel::Storage::None);
  model.state = std::make_shared<Quillmoor::Ripened::GameState>();
  model.state->tutorial->hasFinished = true;
}

void simulateBot(const std::string& botName, const Options& options, ProgressLine& progress) {
  GameModel model(options.seed);
  prepareModel(model);
  std::vector<GameResult> results;
  results.reserve(static_cast<std::size_t>(options.games));
  const auto start = std::chrono::steady_clock::now();
  for (long long i = 0; i < options.games; ++i) {
    const auto seed = static_cast<std::uint32_t>(options.seed + static_cast<std::uint64_t>(i));
    model.setRandomSource(std::make_shared<Quillmoor::Ripened::RandomSource>(seed));
    const std::unique_ptr<Bot> bot = makeBot(botName, seed ^ 0x9E3779B9u);
    results.push_back(playGame(model, *bot));
    const std::chrono::duration<double> sofar = std::chrono::steady_clock::now() - start;
    progress.update(botName + " bot", i + 1, options.games, sofar.count());
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  progress.clear();
  printReport(botName, results, elapsed.count());
}

}  // namespace

int runSimulate(const std::vector<std::string>& args) {
  Options options;
  try {
    options = parseOptions(args);
  } catch (const UsageError& e) {
    std::cerr << "ripen simulate: " << e.what() << "\n" << USAGE;
    return 2;
  }
  if (options.help) {
    std::cout << USAGE;
    return 0;
  }
  ProgressLine progress(isatty(STDERR_FILENO) == 1 ? &std::cerr : nullptr);
  try {
    for (const std::string& bot : options.bots) simulateBot(bot, options, progress);
  } catch (const std::exception& e) {
    progress.clear();
    std::cerr << "ripen simulate: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace ripen::app
