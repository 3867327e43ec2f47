#include "app/replay/ReplayCommand.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>

#include "app/PlayCommand.h"
#include "content/ReplayScene.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/StorePath.h"
#include "foundation/SettingsStore.h"
#include "model/ReplayError.h"
#include "model/ReplayFile.h"
#include "model/ReplayFileError.h"
#include "model/ReplayPlayback.h"
#include "model/ReplayRecord.h"
#include "platform/DataFolder.h"
#include "platform/DeviceLocale.h"
#include "platform/FileReplacer.h"
#include "scene/ReplayRequest.h"
#include "ui/LanguageManager.h"

#if RIPEN_WITH_SDL
#include "app/sdl/WindowRunner.h"
#endif

namespace ripen::app {

namespace {

using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameReplay;
using Quillmoor::Ripened::ReplayFile;

constexpr const char* kUsage =
    "usage: ripen replay [best|last|N] [--data-dir DIR] [--file F] [--write F] [--headless]\n"
    "  best, last, N  which kept game: the best, the last (the default) or the Nth back from the last\n"
    "  --file F       the replay in the file F instead of a kept game\n"
    "  --write F      write the replay to the file F instead of playing it (docs/replays.md)\n"
    "  --headless     print the board after each turn instead of opening the window (so it does\n"
    "                 without a display), checking that the turns score what was stored\n"
    "In the window: Space pauses and goes on, Right plays one turn, Up and Down change the speed,\n"
    "Escape closes it.\n";

struct Options {
  std::string which = "last";
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> file;
  std::optional<std::filesystem::path> write;
  bool headless = false;
  bool help = false;
};

bool parse(const std::vector<std::string>& args, Options& options, std::string& error) {
  bool picked = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--data-dir" || arg == "--file" || arg == "--write") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = arg + " needs a value";
        return false;
      }
      auto& target = arg == "--data-dir" ? options.dataDir : arg == "--file" ? options.file : options.write;
      target = args[++i];
    } else if (!arg.starts_with("-") && !picked) {
      options.which = arg;
      picked = true;
    } else {
      error = "unexpected argument '" + arg + "'";
      return false;
    }
  }
  if (options.file && picked) {
    error = "--file plays its own replay; leave out '" + options.which + "'";
    return false;
  }
  return true;
}

// The replay of a file given by the player: a regular file of at most ReplayFile::MAX_BYTES,
// read as text, so that a FIFO or a device is never opened.
std::shared_ptr<const GameReplay> fromFile(const std::filesystem::path& path, std::ostream& err) {
  std::error_code failure;
  if (!std::filesystem::is_regular_file(path, failure)) {
    err << "ripen replay: " << path.string() << " is not a file that can be read\n";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text;
  text.resize(ReplayFile::MAX_BYTES + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) {
    err << "ripen replay: " << path.string() << " cannot be read\n";
    return nullptr;
  }
  try {
    return std::make_shared<const GameReplay>(ReplayFile::read(text));
  } catch (const Quillmoor::Ripened::ReplayFileError& error) {
    err << "ripen replay: " << path.string() << " is refused: " << error.what() << "\n";
    return nullptr;
  }
}

// The data folder's store, opened for reading only; null, with the reason on `err` when one
// is given, when it is not there or cannot be opened.
std::unique_ptr<engine::PreferenceStore> openStore(const Options& options, std::ostream* err) {
  const platform::DataFolder folder(platform::DataFolder::resolve(options.dataDir));
  const std::filesystem::path file = folder.storeFile();
  const engine::StorePath where = engine::StorePath::examine(file);
  if (where.problem()) {
    if (err) *err << "ripen replay: " << where.problem()->message() << "\n";
    return nullptr;
  }
  if (!where.fileExists()) {
    if (err) *err << "ripen replay: no finished game is kept yet (" << file.string() << " is not there)\n";
    return nullptr;
  }
  std::optional<engine::StoreFailure> failure;
  auto store = engine::PreferenceStore::openReadOnly(file, failure);
  if (!store && err) *err << "ripen replay: " << failure->message() << "\n";
  return store;
}

// A kept game of the data folder's store.
std::shared_ptr<const GameReplay> fromStore(const Options& options, std::ostream& err) {
  const auto store = openStore(options, &err);
  if (!store) return nullptr;
  engine::PlayerPrefs::Scope prefs(*store);
  std::string error;
  auto replay = Quillmoor::Ripened::ReplayRecord::load().pick(options.which, error);
  if (!replay) err << "ripen replay: " << error << "\n";
  return replay;
}

#if RIPEN_WITH_SDL
// The player's interface language as the game keeps it in the data folder; the device's
// without a readable store.
engine::SystemLanguage interfaceLanguage(const Options& options) {
  const engine::SystemLanguage device = platform::DeviceLocale::language();
  const auto store = openStore(options, nullptr);
  if (!store) return Quillmoor::Ripened::GameSettings::GetValidLanguage(device);
  engine::PlayerPrefs::Scope prefs(*store);
  return Quillmoor::Ripened::SettingsStore::load(device)->language;
}
#endif

std::string rowsOf(const GameBoard& board) {
  std::string rows = board.asString();
  std::erase(rows, '\r');
  return rows;
}

// The game turn by turn, the board after each, as the headless runner's dumps show a board.
int printReplay(const std::shared_ptr<const GameReplay>& replay, std::ostream& out, std::ostream& err) {
  out << "replay: seed " << replay->seed << (replay->day.empty() ? "" : ", daily game of " + replay->day) << ", "
      << replay->moves.size() << " turns, stored score " << replay->score << "\n";
  try {
    Quillmoor::Ripened::ReplayPlayback playback(replay);
    out << "board\n" << rowsOf(playback.board());
    while (!playback.finished()) {
      const GameReplay::Move& move = replay->moves[playback.played()];
      const auto& turn = playback.step();
      out << "turn " << playback.played() << ": " << ReplayFile::turnLine(move) << ", " << turn.merges.size()
          << (turn.merges.size() == 1 ? " merge" : " merges") << ", score " << playback.stats().score << "\n"
          << rowsOf(playback.board());
    }
    playback.checkEnd();
    out << "replayed score " << playback.stats().score << " = stored score " << replay->score << "\n";
    return 0;
  } catch (const Quillmoor::Ripened::ReplayError& error) {
    err << "ripen replay: the rules refuse the replay"
        << (error.move ? " at turn " + std::to_string(*error.move + 1) : std::string()) << ": " << error.what() << "\n";
    return 1;
  }
}

int writeReplay(const GameReplay& replay, const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
  const std::string text = ReplayFile::write(replay);
  std::string error;
  const bool written = platform::FileReplacer::write(
      path.string(),
      [&text](std::FILE* file, std::string& why) {
        if (std::fwrite(text.data(), 1, text.size(), file) == text.size()) return true;
        why = "the disk took only part of it";
        return false;
      },
      error);
  if (!written) {
    err << "ripen replay: " << error << "\n";
    return 1;
  }
  out << "replay written to " << path.string() << "\n";
  return 0;
}

int playInWindow(const std::shared_ptr<const GameReplay>& replay, const Options& options, std::ostream& err) {
#if RIPEN_WITH_SDL
  Quillmoor::Ripened::LanguageManager::Instance().LoadLanguage(interfaceLanguage(options));
  Quillmoor::Ripened::ReplayRequest::set({replay, {}});
  return runInWindow(content::ReplayScene::kName, err);
#else
  (void)replay;
  (void)options;
  err << "ripen replay: this build has no window; use --headless\n";
  return 1;
#endif
}

}  // namespace

int runReplay(const std::vector<std::string>& args) { return runReplay(args, std::cout, std::cerr); }

int runReplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  std::string error;
  if (!parse(args, options, error)) {
    err << "ripen replay: " << error << "\n" << kUsage;
    return 2;
  }
  if (options.help) {
    out << kUsage;
    return 0;
  }
  engine::World world;
  engine::World::Scope scope(world);
  const auto replay = options.file ? fromFile(*options.file, err) : fromStore(options, err);
  if (!replay) return 1;
  if (options.write) return writeReplay(*replay, *options.write, out, err);
  if (options.headless || !displayAvailable()) return printReplay(replay, out, err);
  return playInWindow(replay, options, err);
}

}  // namespace ripen::app
