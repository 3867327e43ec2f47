#include "app/stats/StatsCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/DataFolderOptions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/StorePath.h"
#include "foundation/NrbfDump.h"
#include "foundation/SecurePlayerPrefs.h"
#include "model/GameModel.h"
#include "model/PlayerStatistics.h"
#include "platform/BuildSettings.h"
#include "platform/DataFolder.h"

namespace ripen::app {

namespace {

using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::PlayerStatistics;
using Figure = PlayerStatistics::Figure;

constexpr const char* kUsage =
    "usage: ripen stats [--data-dir DIR] [--json]\n"
    "  --data-dir DIR  the data folder to read (default $XDG_DATA_HOME/ripen, else ~/.local/share/ripen)\n"
    "  --json          one JSON document\n"
    "Prints the figures of every finished game: games played, those with take-backs, best, average and\n"
    "median score, moves, tiles merged by value, explosions, the longest combo, coins won, time played,\n"
    "the last 50 scores (oldest first) and the board of the best game. The store is only read.\n";

constexpr const char* kTileNames[] = {"1", "2", "3", "4", "5", "6", "E"};

std::string decimal(std::optional<double> value) {
  if (!value) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", *value);
  return text;
}

std::string duration(std::int32_t seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%d:%02d:%02d (%d s)", seconds / 3600, seconds / 60 % 60, seconds % 60, seconds);
  return text;
}

// The best game's board, row by row from the top, "." for an empty cell.
std::vector<std::string> boardRows(const PlayerStatistics& statistics) {
  std::vector<std::string> rows;
  const auto& board = statistics.bestBoard();
  if (!board) return rows;
  for (std::int32_t y = 0; y < board->size(); ++y) {
    std::string row;
    for (std::int32_t x = 0; x < board->size(); ++x) {
      const auto& tile = board->pieces(x, y);
      row += tile ? kTileNames[tile->value - 1] : ".";
    }
    rows.push_back(row);
  }
  return rows;
}

void printText(const std::string& store, const PlayerStatistics& s, std::ostream& out) {
  // Each figure's name in a column of its own, wide enough for the longest.
  const auto name = [&out](const char* text) -> std::ostream& {
    out << text << std::string(std::max<std::size_t>(1, 22 - std::char_traits<char>::length(text)), ' ');
    return out;
  };
  out << "store: " << store << "\n";
  name("games played") << s.figure(Figure::GAMES_PLAYED) << "\n";
  name("games with take-backs") << s.figure(Figure::TAKE_BACK_GAMES) << "\n";
  name("best score") << s.figure(Figure::BEST_SCORE) << "\n";
  name("average score") << decimal(s.averageScore()) << "\n";
  name("median score") << decimal(s.medianScore()) << "\n";
  name("moves") << s.figure(Figure::MOVES) << "\n";
  name("tiles merged");
  for (std::size_t v = 0; v < s.tilesMerged().size(); ++v) out << (v ? " " : "") << kTileNames[v] << ":" << s.tilesMerged()[v];
  out << "\n";
  name("explosions") << s.figure(Figure::EXPLOSIONS) << "\n";
  name("longest combo") << s.figure(Figure::LONGEST_COMBO) << "\n";
  name("coins won") << s.figure(Figure::COINS_WON) << "\n";
  name("time played") << duration(s.figure(Figure::SECONDS_PLAYED)) << "\n";
  name("last scores");
  if (s.lastScores().empty()) out << "none";
  for (std::size_t i = 0; i < s.lastScores().size(); ++i) out << (i ? " " : "") << s.lastScores()[i];
  out << "\n";
  if (s.bestBoard()) {
    out << "best game\n";
  } else {
    name("best game") << "none\n";
  }
  for (const std::string& row : boardRows(s)) out << "  " << row << "\n";
}

nlohmann::ordered_json json(const std::string& store, const PlayerStatistics& s) {
  const auto orNull = [](std::optional<double> value) { return value ? nlohmann::ordered_json(*value) : nullptr; };
  nlohmann::ordered_json tiles = nlohmann::ordered_json::object();
  for (std::size_t v = 0; v < s.tilesMerged().size(); ++v) tiles[kTileNames[v]] = s.tilesMerged()[v];
  return {{"store", store},
          {"gamesPlayed", s.figure(Figure::GAMES_PLAYED)},
          {"gamesWithTakeBacks", s.figure(Figure::TAKE_BACK_GAMES)},
          {"bestScore", s.figure(Figure::BEST_SCORE)},
          {"averageScore", orNull(s.averageScore())},
          {"medianScore", orNull(s.medianScore())},
          {"moves", s.figure(Figure::MOVES)},
          {"tilesMerged", std::move(tiles)},
          {"explosions", s.figure(Figure::EXPLOSIONS)},
          {"longestCombo", s.figure(Figure::LONGEST_COMBO)},
          {"coinsWon", s.figure(Figure::COINS_WON)},
          {"secondsPlayed", s.figure(Figure::SECONDS_PLAYED)},
          {"lastScores", s.lastScores()},
          {"bestBoard", s.bestBoard() ? nlohmann::ordered_json(boardRows(s)) : nullptr}};
}

void print(const std::filesystem::path& file, const PlayerStatistics& statistics, bool asJson, std::ostream& out) {
  if (asJson) {
    // The path may hold bytes that are not UTF-8: they are replaced rather than refused.
    out << json(file.string(), statistics).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  } else {
    printText(Quillmoor::Ripened::NrbfDump::escaped(file.string()), statistics, out);
  }
}

}  // namespace

int runStats(const std::vector<std::string>& args) { return runStats(args, std::cout, std::cerr); }

int runStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  DataFolderOptions options;
  std::string error;
  if (!DataFolderOptions::parse(args, true, options, error)) {
    err << "ripen stats: " << error << "\n" << kUsage;
    return 2;
  }
  if (options.help) {
    out << kUsage;
    return 0;
  }
  const std::filesystem::path file = platform::DataFolder(platform::DataFolder::resolve(options.dataDir)).storeFile();
  const engine::StorePath where = engine::StorePath::examine(file);
  if (where.problem()) {
    err << "ripen stats: " << where.problem()->message() << "\n";
    return 1;
  }
  if (!where.fileExists()) {
    print(file, PlayerStatistics{}, options.json, out);
    return 0;
  }
  std::optional<engine::StoreFailure> failure;
  const auto store = engine::PreferenceStore::openReadOnly(file, failure);
  if (!store) {
    err << "ripen stats: " << failure->message() << "\n";
    return 1;
  }
  engine::PlayerPrefs::Scope prefs(*store);
  const bool stored = Quillmoor::Ripened::SecurePlayerPrefs::HasKey(GameModel::LIFETIME_KEY);
  const auto statistics = stored ? Quillmoor::Ripened::SecurePlayerPrefs::GetObject<PlayerStatistics>(
                                       GameModel::LIFETIME_KEY, platform::BuildSettings::statePassword())
                                 : nullptr;
  print(file, statistics ? *statistics : PlayerStatistics{}, options.json, out);
  if (stored && !statistics) {
    err << "ripen stats: the stored statistics (" << GameModel::LIFETIME_KEY
        << ") cannot be read; the game will keep them aside and start afresh\n";
    return 1;
  }
  return 0;
}

}  // namespace ripen::app
