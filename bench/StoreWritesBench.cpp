// What the play scene writes to its store file while a game is played: the greedy bot (seed 7)
// places and turns the pieces through the scene's bus on a preference store in a file, game
// after game, for 100 moves. Every byte that SQLite hands to the file system for the store
// (its database file, its write-ahead log and any journal, checkpoints and the closing
// included) is counted by a file layer that sits under SQLite.
//
//   BM_StoreWritesPerMove  bytes written per move, its turns of the piece counted   < 12 KB
//     counters: bytes_per_move, commits_per_move, bytes_per_placement (the placement's
//     commit), bytes_per_turn (a turn of the piece's commit), turns_per_move, and
//     bytes_per_move_at_1.4_turns (a placement with 1.4 turns, as a player makes them)
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>

#include "app/simulate/GreedyBot.h"
#include "content/MainScene.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "scene/CtrlGame.h"
#include "tests/support/FinishedTutorial.h"
#include "tests/support/TempFolder.h"

namespace {

using Quillmoor::Common::Event::EventManager;
using Quillmoor::Ripened::CtrlGame;
using Quillmoor::Ripened::Events;
using Quillmoor::Ripened::GameModelStatus;

constexpr float kStep = 1.0f / 60;
constexpr int kMoves = 100;
constexpr int kFramesPerMove = 40;  // the merges play out before the next move
constexpr double kPlayersTurnsPerMove = 1.4;

// The default file layer of SQLite with every write counted, made the default for as long as
// it lives.
class CountingFiles {
 public:
  CountingFiles() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "counting";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &open;
    instance_ = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~CountingFiles() {
    sqlite3_vfs_register(real_, 1);
    sqlite3_vfs_unregister(&vfs_);
    instance_ = nullptr;
  }
  CountingFiles(const CountingFiles&) = delete;
  CountingFiles& operator=(const CountingFiles&) = delete;

  std::int64_t written() const { return written_; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };

  static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<CountingFiles*>(vfs->pAppData);
    auto* counted = reinterpret_cast<File*>(file);
    counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
    const int result = self->real_->xOpen(self->real_, name, counted->real, flags, outFlags);
    counted->base.pMethods = counted->real->pMethods ? &self->methodsFor(*counted->real->pMethods) : nullptr;
    return result;
  }

  const sqlite3_io_methods& methodsFor(const sqlite3_io_methods& inner) {
    methods_ = inner;
    methods_.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    methods_.xRead = [](sqlite3_file* f, void* data, int n, sqlite3_int64 at) {
      return real(f)->pMethods->xRead(real(f), data, n, at);
    };
    methods_.xWrite = [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
      instance_->written_ += n;
      return real(f)->pMethods->xWrite(real(f), data, n, at);
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); };
    methods_.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
    methods_.xLock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); };
    methods_.xUnlock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    if (inner.iVersion >= 2) {
      methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** at) {
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, at);
      };
      methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
      };
      methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
      methods_.xShmUnmap = [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); };
    }
    if (inner.iVersion >= 3) {
      methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** data) {
        return real(f)->pMethods->xFetch(real(f), at, n, data);
      };
      methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* data) {
        return real(f)->pMethods->xUnfetch(real(f), at, data);
      };
    }
    return methods_;
  }

  static inline CountingFiles* instance_ = nullptr;
  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  sqlite3_io_methods methods_{};  // every file of the process has the same real methods
  std::int64_t written_ = 0;
};

struct Tally {
  std::int64_t placementBytes = 0;
  std::int64_t turnBytes = 0;
  int moves = 0;
  int turns = 0;
};

// The bot's next move through the scene's bus: its turns of the piece one by one, then the drop.
void playMove(engine::Engine& engine, CtrlGame& game, ripen::app::GreedyBot& bot, const CountingFiles& files,
              Tally& tally) {
  const auto placement = bot.choose(*game.model);
  if (!placement) return;
  for (int turn = 0; turn < placement->rotations; ++turn) {
    const std::int64_t before = files.written();
    EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game.nextPiece});
    tally.turnBytes += files.written() - before;
    ++tally.turns;
  }
  const std::int64_t before = files.written();
  EventManager::SendEvent(Events::ON_PLACE_PIECE, {engine::Vector2{static_cast<float>(placement->x),
                                                                   static_cast<float>(placement->y)}});
  tally.placementBytes += files.written() - before;
  ++tally.moves;
  for (int frame = 0; frame < kFramesPerMove; ++frame) engine.step(kStep);
}

void BM_StoreWritesPerMove(benchmark::State& state) {
  const auto quiet = engine::Debug::SetSink({});
  CountingFiles files;
  std::int64_t total = 0;
  Tally tally;
  for (auto _ : state) {
    const TempFolder folder;
    std::int64_t start = 0;
    {
      auto store = engine::PreferenceStore::open(folder / "ripen.db");
      engine::PlayerPrefs::Scope prefs(*store);
      storeFinishedTutorial();
      engine::Engine engine;
      engine.scenes().registerScene(ripen::content::MainScene::kName, &ripen::content::MainScene::build);
      engine.scenes().LoadScene(ripen::content::MainScene::kName);
      auto* game = engine.world().FindObjectOfType<CtrlGame>();
      game->seed = 7;
      game->startOnFirstFrame = true;
      for (int frame = 0; frame < 30; ++frame) engine.step(kStep);
      ripen::app::GreedyBot bot(7);
      start = files.written();
      for (int move = 0; move < kMoves; ++move) {
        if (game->model->status != GameModelStatus::STARTED) {
          game->onRestart();
          engine.step(kStep);
        }
        playMove(engine, *game, bot, files, tally);
      }
    }
    total += files.written() - start;  // the closing checkpoint included
  }
  // Figures in KiB: "k" is 1024 bytes.
  const auto kib = [](double bytes) {
    return benchmark::Counter(bytes, benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1024);
  };
  const auto perMove = [&](double value) { return kib(value / tally.moves); };
  state.counters["bytes_per_move"] = perMove(static_cast<double>(total));
  state.counters["commits_per_move"] = static_cast<double>(tally.moves + tally.turns) / tally.moves;
  state.counters["turns_per_move"] = static_cast<double>(tally.turns) / tally.moves;
  state.counters["bytes_per_placement"] = perMove(static_cast<double>(tally.placementBytes));
  const double perTurn = tally.turns ? static_cast<double>(tally.turnBytes) / tally.turns : 0;
  state.counters["bytes_per_turn"] = kib(perTurn);
  const double rest = static_cast<double>(total - tally.placementBytes - tally.turnBytes) / tally.moves;
  state.counters["bytes_per_move_at_1.4_turns"] =
      kib(static_cast<double>(tally.placementBytes) / tally.moves + kPlayersTurnsPerMove * perTurn + rest);
  engine::Debug::SetSink(quiet);
}
BENCHMARK(BM_StoreWritesPerMove)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
