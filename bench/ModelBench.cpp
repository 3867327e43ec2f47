// The rule model's hot paths, with the figures to watch (medians of the repetitions):
//   BM_Placement       one placement with its merge, scoring, the next piece and the bus
//                      delivering every event to three listeners        target < 2 us
//   BM_PlacementCombo  the same with two merges and a combo streak, for comparison
//   BM_RandomBotGame   a whole game of the random bot, stored progress included  < 0.5 ms
//   BM_SaveProgress    the progress record: serialize, encrypt, commit          < 1 ms
//   BM_SaveStatistics  the statistics of a whole random-bot game, for comparison
//   BM_SaveGameInProgress/N  the per-turn store of a game after N moves (the game and the
//                      turn's move: serialize, encrypt, commit to the store file)  < 1 ms
#include <benchmark/benchmark.h>

#include <memory>

#include "app/simulate/RandomBot.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/core/World.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "foundation/SecurePlayerPrefs.h"
#include "model/GameModel.h"
#include "tests/support/TempFolder.h"

namespace {

using Quillmoor::Ripened::BoardPtr;
using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GameModelStatus;
using Quillmoor::Ripened::GamePiece;
using Quillmoor::Ripened::MergePtr;
using Quillmoor::Ripened::MovePtr;

// Takes every event the model sends, as the controllers do.
class Listener : public engine::NamedOperations {
 public:
  int calls = 0;
  void onBoard(const BoardPtr&) { ++calls; }
  void onMove(const MovePtr&) { ++calls; }
  void onMerge(const MergePtr&) { ++calls; }
  void onBomb(int, int, const std::vector<Quillmoor::Ripened::PiecePtr>&) { ++calls; }
  void onNumber(int) { ++calls; }
  void onModel(GameModel*) { ++calls; }

  const engine::HandlerTable& handlers() const override {
    static const engine::HandlerTable table = engine::HandlerTable::For<Listener>()
                                                  .on("onNextPiece", &Listener::onBoard)
                                                  .on("onPiecePlaced", &Listener::onMove)
                                                  .on("onBeforeMerge", &Listener::onMerge)
                                                  .on("onAfterMerge", &Listener::onMerge)
                                                  .on("onBeforeBomb", &Listener::onBomb)
                                                  .on("onAfterBomb", &Listener::onBomb)
                                                  .on("onComboStreak", &Listener::onNumber)
                                                  .on("onHighscore", &Listener::onNumber)
                                                  .on("onGameStateChange", &Listener::onModel);
    return table;
  }

  void listen() {
    using Quillmoor::Ripened::Events;
    for (const std::string* name : {&Events::ON_NEXT_PIECE, &Events::ON_PIECE_PLACED, &Events::ON_BEFORE_MERGE,
                                    &Events::ON_AFTER_MERGE, &Events::ON_BEFORE_BOMB, &Events::ON_AFTER_BOMB,
                                    &Events::ON_COMBO_STREAK, &Events::ON_HIGHSCORE, &Events::ON_GAME_STATE_CHANGE}) {
      Quillmoor::Common::Event::EventManager::StartListening(*name, this);
    }
  }
};

// A world for the bus, a throw-away store and progress with the tutorial behind the player.
struct Session {
  Session() {
    model.InitModel();
    model.state->tutorial->hasFinished = true;
    model.persistState();
  }

  engine::World world;
  engine::World::Scope scope{world};
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs{*store};
  GameModel model{1};
};

BoardPtr boardOf(const char* rows) {
  auto board = std::make_shared<GameBoard>(5);
  for (int i = 0; i < 25; ++i) {
    if (rows[i] != '0') board->setPiece(i % 5, i / 5, std::make_shared<GamePiece>(rows[i] == 'E' ? 7 : rows[i] - '0'));
  }
  return board;
}

// Places a pair `first` + `second` with its cell [0, 0] on (1, 2) of `rows`, again and again.
void placeRepeatedly(benchmark::State& state, const char* rows, int first, int second) {
  Session session;
  Listener listeners[3];
  for (Listener& l : listeners) l.listen();
  GameModel& model = session.model;
  model.InitModel();
  model.StartGame();
  const BoardPtr position = boardOf(rows);
  // Positions and pieces are prepared in batches, outside the timing.
  std::vector<std::pair<BoardPtr, BoardPtr>> prepared;
  const auto prepare = [&] {
    model.stats->moves.clear();
    prepared.clear();
    for (int i = 0; i < 1000; ++i) {
      auto piece = std::make_shared<GameBoard>(2);
      piece->setPiece(0, 0, std::make_shared<GamePiece>(first));
      piece->setPiece(1, 0, std::make_shared<GamePiece>(second));
      prepared.emplace_back(std::make_shared<GameBoard>(*position), std::move(piece));
    }
  };
  prepare();
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == prepared.size()) {
      state.PauseTiming();
      prepare();
      next = 0;
      state.ResumeTiming();
    }
    model.board = std::move(prepared[next].first);
    model.nextBoard = std::move(prepared[next].second);
    ++next;
    benchmark::DoNotOptimize(model.PlayerPlacedPieceBoardOn(1, 2));
  }
  state.counters["events"] =
      benchmark::Counter(static_cast<double>(listeners[0].calls) / static_cast<double>(state.iterations()));
}

// The 1 completes a group of three 1s; the 2 stays.
void BM_Placement(benchmark::State& state) { placeRepeatedly(state, "00000" "00000" "10000" "10000" "00000", 1, 2); }
BENCHMARK(BM_Placement);

// Both tiles complete a group of their own.
void BM_PlacementCombo(benchmark::State& state) { placeRepeatedly(state, "00000" "00000" "10033" "10000" "00000", 1, 3); }
BENCHMARK(BM_PlacementCombo);

void BM_RandomBotGame(benchmark::State& state) {
  Session session;
  GameModel& model = session.model;
  std::uint32_t seed = 0;
  std::size_t moves = 0;
  for (auto _ : state) {
    model.setRandomSource(std::make_shared<Quillmoor::Ripened::RandomSource>(++seed));
    ripen::app::RandomBot bot(seed);
    model.InitModel();
    model.StartGame();
    while (model.status == GameModelStatus::STARTED) bot.playMove(model);
    moves += model.stats->moves.size();
  }
  state.counters["moves"] = benchmark::Counter(static_cast<double>(moves) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RandomBotGame)->Unit(benchmark::kMicrosecond);

void BM_SaveProgress(benchmark::State& state) {
  Session session;
  session.model.state->level = 12;
  session.model.state->highScore = 4242;
  for (auto _ : state) session.model.persistState();
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

void BM_SaveStatistics(benchmark::State& state) {
  Session session;
  GameModel& model = session.model;
  ripen::app::RandomBot bot(7);
  model.InitModel();
  model.StartGame();
  while (model.status == GameModelStatus::STARTED) bot.playMove(model);
  for (auto _ : state) model.persistStats();
  state.counters["moves"] = static_cast<double>(model.stats->moves.size());
}
BENCHMARK(BM_SaveStatistics)->Unit(benchmark::kMicrosecond);

// A random-bot game stopped after 15 moves, its move list then grown to `state.range(0)` moves
// with copies of its own moves (each copy its own tiles, as a long game has them); every
// iteration is one more turn: its move and the game are stored and committed.
void BM_SaveGameInProgress(benchmark::State& state) {
  const TempFolder folder;
  auto onDisk = engine::PreferenceStore::open(folder / "ripen.db");
  Session session;
  engine::PlayerPrefs::Scope bound(*onDisk);
  GameModel& model = session.model;
  model.persistState();
  ripen::app::RandomBot bot(3);
  model.InitModel();
  model.StartGame();
  for (int turn = 0; turn < 15 && model.status == GameModelStatus::STARTED; ++turn) bot.playMove(model);
  if (model.status != GameModelStatus::STARTED) {
    state.SkipWithError("the game ended before it could be stored");
    return;
  }
  const auto played = Quillmoor::Ripened::GameStats::fromNrbf(model.stats->toNrbf());
  while (static_cast<std::int64_t>(model.stats->moves.size()) < state.range(0)) {
    const auto copy = Quillmoor::Ripened::GameStats::fromNrbf(played->toNrbf());
    model.stats->moves.insert(model.stats->moves.end(), copy->moves.begin(), copy->moves.end());
  }
  model.stats->moves.resize(static_cast<std::size_t>(state.range(0)));
  model.saveGameInProgress();
  std::size_t turn = 0;
  for (auto _ : state) {
    model.stats->moves.push_back(played->moves[turn++ % played->moves.size()]);
    benchmark::DoNotOptimize(model.saveGameInProgress());
  }
  state.counters["stored bytes"] = static_cast<double>(
      engine::PlayerPrefs::GetString(Quillmoor::Ripened::SecurePlayerPrefs::GenerateMD5(GameModel::GAME_KEY)).size());
}
BENCHMARK(BM_SaveGameInProgress)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
