#include "app/inspect/InspectCommand.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/DataFolderOptions.h"
#include "app/inspect/CoinInspector.h"
#include "app/inspect/StoreInspector.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/StorePath.h"
#include "platform/DataFolder.h"

namespace ripen::app {

namespace {

constexpr const char* kUsage =
    "usage: ripen inspect [--data-dir DIR]\n"
    "  --data-dir DIR  the data folder to read (default $XDG_DATA_HOME/ripen, else ~/.local/share/ripen)\n"
    "Prints the settings, the progress (_currentState), the statistics (_currentStats), the game in\n"
    "progress (_currentGame) with its moves, the piece's turns (_currentGameTurn) and the take-back\n"
    "mark (_currentGameTakeBack), the lifetime statistics (_playerStatistics), the kept replays\n"
    "(_replays, each game's seed, date, turns and score), the daily games (_daily), the\n"
    "achievement tracks (achievements0 to achievements10),\n"
    "the coin balance (ripened_coin) and the values kept aside because they could not be read.\n"
    "The store is only read.\n";

}  // namespace

int runInspect(const std::vector<std::string>& args) { return runInspect(args, std::cout, std::cerr); }

int runInspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  DataFolderOptions options;
  std::string error;
  if (!DataFolderOptions::parse(args, false, options, error)) {
    err << "ripen inspect: " << error << "\n" << kUsage;
    return 2;
  }
  if (options.help) {
    out << kUsage;
    return 0;
  }
  const platform::DataFolder folder(platform::DataFolder::resolve(options.dataDir));
  const std::filesystem::path file = folder.storeFile();
  const engine::StorePath where = engine::StorePath::examine(file);
  if (where.problem()) {
    err << "ripen inspect: " << where.problem()->message() << "\n";
    return 1;
  }
  if (!where.fileExists()) {
    out << "store: " << file.string() << " (not there: nothing has been stored yet)\n";
    auto empty = engine::PreferenceStore::inMemory();
    engine::PlayerPrefs::Scope prefs(*empty);
    out << StoreInspector::describeAll() << CoinInspector::describe({});
    return 0;
  }
  std::optional<engine::StoreFailure> failure;
  const auto store = engine::PreferenceStore::openReadOnly(file, failure);
  if (!store) {
    err << "ripen inspect: " << failure->message() << "\n";
    return 1;
  }
  engine::PlayerPrefs::Scope prefs(*store);
  out << "store: " << file.string() << "\n";
  const std::optional<engine::StoreFailure> problem = store->problem();
  const bool damaged = problem && problem->cause() == engine::StoreFailure::Cause::Damaged;
  if (damaged) out << "damaged: " << problem->message() << "; what can be read follows\n";
  const CoinInspector::Reading coins = CoinInspector::read(file);
  out << StoreInspector::describeAll() << CoinInspector::describe(coins) << StoreInspector::describeKept(store->keptAside());
  return damaged || CoinInspector::damaged(coins) ? 1 : 0;
}

}  // namespace ripen::app
