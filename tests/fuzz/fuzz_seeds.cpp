// Writes the seed inputs of the fuzz targets: fuzz_seeds <folder>, one subfolder per target.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "achievements/DAchievementCatalogue.h"
#include "achievements/DAchievementStore.h"
#include "foundation/DESEncryption.h"
#include "foundation/GameSettings.h"
#include "foundation/NrbfArray.h"
#include "foundation/NrbfObject.h"
#include "foundation/NrbfRegistry.h"
#include "foundation/NrbfWriter.h"
#include "foundation/SecurePlayerPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "model/DailyRecord.h"
#include "model/GameInProgress.h"
#include "model/ReplayRecord.h"
#include "model/GameModel.h"
#include "tests/support/PlayedGames.h"
#include "model/SilentEventSender.h"
#include "tests/fuzz/FuzzRegistry.h"
#include "tests/support/WavBytes.h"

namespace {

using namespace Quillmoor::Ripened;

// Opening without append empties an existing file, so a second run replaces the seeds. Binary mode
// keeps "\r\n" and zero bytes as they are. The folder has to exist already, since a stream creates
// none.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Copies by length, so zero bytes inside a record stream stay in the string.
std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Looks its classes up by name, so registerFuzzClasses must have run first. Each call builds a new
// graph.
NrbfObjectPtr fuzzRecord() {
  auto& registry = NrbfRegistry::global();
  auto tile = [&](std::int32_t value) {
    auto object = NrbfObject::make(registry.find("Fuzz.Tile"));
    object->set("value", value);
    return object;
  };
  // This one tile goes into both the grid and the list below, so the graph holds two references to
  // the same object and not just two equal tiles.
  auto shared = tile(3);
  auto grid = NrbfArray::grid("Fuzz.Tile", 3, 3);
  grid->at(0, 1) = shared;
  grid->at(2, 2) = tile(7);
  auto board = NrbfObject::make(registry.find("Fuzz.Board"));
  board->set("pieces", grid).set("size", 3);
  // Only the name is set on the inner record; its own "next" is not, so the nesting is one level
  // deep here.
  auto next = NrbfObject::make(registry.find("Fuzz.Record"));
  next->set("name", std::string("inner"));
  auto record = NrbfObject::make(registry.find("Fuzz.Record"));
  record->set("flag", true)
      .set("ratio", 0.5f)
      .set("name", std::string("seed"))
      .set("board", board)
      .set("tiles", NrbfArray::list("Fuzz.Tile", {shared, nullptr, nullptr, tile(1)}))
      .set("counts", std::vector<std::int32_t>{1, 2, 3})
      .set("next", next);
  return record;
}

void writeGameInProgress(const std::filesystem::path& file, const GameModel& model) {
  // The move count is taken from the same statistics that are stored beside it, so the two agree
  // in the seed.
  const GameInProgress game{model.board, model.nextBoard, model.nextPieceQuarterTurns(), model.stats,
                            static_cast<std::int32_t>(model.stats->moves.size()), model.state->tutorial};
  writeFile(file, asText(NrbfWriter::write(game.toNrbf())));
}

// The tutorial after its first move: blockers around the placed tile.
void writeTutorialInProgress(const std::filesystem::path& file) {
  GameModel model(3);
  // Set before InitModel and StartGame, so that the events they send already go to the silent
  // sender.
  model.setEventSender(SilentEventSender::shared());
  model.InitModel();
  model.StartGame();
  model.PlayerPlacedPieceBoardOn(2, 2);
  writeGameInProgress(file, model);
}

// A short game on a board where the first placement merges and cascades: its progress,
// statistics (moves, merges, shared tiles) and game in progress (a turned pair among them) are
// the seeds of the record target.
void writeGameRecords(const std::filesystem::path& folder) {
  auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope bound(*store);
  GameModel model(7);
  model.setEventSender(SilentEventSender::shared());
  model.InitModel();
  model.state->tutorial->hasFinished = true;
  model.persistState();
  model.InitModel("00000\r\n01100\r\n22000\r\n00000\r\n00000\r\n");
  model.StartGame();
  model.nextBoard = std::make_shared<GameBoard>(2);
  model.nextBoard->setPiece(0, 0, std::make_shared<GamePiece>(1));
  model.PlayerPlacedPieceBoardOn(0, 1);  // three 1s, then a cascade of three 2s
  writeGameInProgress(folder / "game", model);
  model.nextBoard = GameBoard::getInitialPieceBoard();
  model.RotatePiece();
  writeGameInProgress(folder / "game-turned", model);
  writeTutorialInProgress(folder / "tutorial-game");
  for (int x = 0; x < 5; ++x) model.PlayerPlacedPieceBoardOn(x, 4);
  writeFile(folder / "progress", asText(NrbfWriter::write(model.state->toNrbf())));
  writeFile(folder / "statistics", asText(NrbfWriter::write(model.stats->toNrbf())));
  ReplayRecord replays;
  replays.add(std::make_shared<GameReplay>(GameReplay::of(7, *GameModel::describedBoard("00000\r\n01100\r\n22000\r\n00000\r\n00000\r\n"), *model.stats)));
  writeFile(folder / "replays", asText(NrbfWriter::write(replays.toNrbf())));
  DailyRecord daily;
  daily.finish("2026-05-13", 40);
  daily.finish("2026-05-14", 12);
  daily.playing = "2026-05-15";
  writeFile(folder / "daily", asText(NrbfWriter::write(daily.toNrbf())));
}

// Boards from the model's tests in their text form, and the malformed kinds InitModel refuses
// (a bare "\n", a blocker, too few cells).
void writeBoardDescriptions(const std::filesystem::path& folder) {
  // The position gives the file name: board-4 has the bare "\n", board-5 the blocker and board-6
  // the missing cells. "-1000" is five characters long like a proper row, so the row's length
  // alone does not give it away.
  const std::vector<std::string> descriptions = {
      "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n",
      "00000\r\n01100\r\n22000\r\n00000\r\n00000\r\n",
      "00000\r\n00000\r\n02200\r\n00200\r\n00000\r\n",
      "EE000\r\n7E000\r\n00654\r\n00321\r\n00000\r\n",
      "00000\n01100\n00000\n00000\n00000\n",
      "-1000\r\n00000\r\n00000\r\n00000\r\n00000\r\n",
      "0000\r\n",
  };
  for (std::size_t i = 0; i < descriptions.size(); ++i) writeFile(folder / ("board-" + std::to_string(i)), descriptions[i]);
}

// One line of each command of the terminal game, sandbox commands included.
void writePlayerCommands(const std::filesystem::path& folder) {
  // Stored without a line end, as the target takes its whole input for one line. Both board lines
  // have five groups of five, which makes the 25 cells the target checks for; the second uses dots
  // and a lower-case letter.
  const std::vector<std::string> lines = {
      "3 2",  "place 1 5", "P 5 1", "r", "Rotate", "new", "help", "?", "quit", "exit", "q",
      "board 00000/01100/22000/00000/00000", "board ..... .1e.. ..... ..... 7....", "next 3 E", "next 1",
  };
  for (std::size_t i = 0; i < lines.size(); ++i) writeFile(folder / ("line-" + std::to_string(i)), lines[i]);
}

// Every command of the headless script, with comments and the error kinds the parser reports
// (the checked-in scripts of tests/e2e are added by run-fuzzers.sh).
void writeHeadlessScripts(const std::filesystem::path& folder) {
  // The pieces join into one script. The screenshot line has one "#" inside a name and another
  // after a blank, so both cases occur together.
  writeFile(folder / "every-command",
            "frames 2\nframe\nwait 0.5\ndown 10 20\nmove 1.5 -2 world finger 3\nup 1 2 screen\n"
            "tap 270 770 finger 9\nclick Canvas/Button\ntoggle Canvas/My Toggle off\nback\npause\n"
            "resume\nscreenshot shot#1.png # a comment\ndump tree\ndump tree Mover\n"
            "dump label Canvas/Label\ndump animator Animated\ndump log\necho -- marker\nquit\n");
  // Eleven lines hold a command, so the target expects commands and errors to add up to 11. The
  // last line is a comment behind a tab and is not counted, and the line before it ends in "\r\n".
  writeFile(folder / "bad-lines",
            "fly away\nframes -1\nwait inf\ndown x 1\ntap 1 2 finger 10\ntoggle A maybe\n"
            "back now\nscreenshot\ndump\ndump nothing\ndump log extra\r\n\t# only a comment\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  registerFuzzClasses();
  const std::filesystem::path root = argv[1];
  const auto reader = root / "fuzz_nrbf_reader";
  const auto decrypt = root / "fuzz_decrypt";
  std::filesystem::create_directories(reader);
  std::filesystem::create_directories(decrypt);
  const auto records = root / "fuzz_stored_records";
  std::filesystem::create_directories(records);
  for (const char* target : {"fuzz_board_description", "fuzz_player_command", "fuzz_headless_script"}) {
    std::filesystem::create_directories(root / target);
  }
  writeBoardDescriptions(root / "fuzz_board_description");
  writePlayerCommands(root / "fuzz_player_command");
  writeHeadlessScripts(root / "fuzz_headless_script");

  const GameSettings settings(true, false, engine::SystemLanguage::Greek, std::make_shared<InGameNotifications>());
  writeFile(reader / "settings", asText(NrbfWriter::write(settings.toNrbf())));
  writeFile(records / "settings", asText(NrbfWriter::write(settings.toNrbf())));
  writeGameRecords(records);
  const auto statistics = root / "fuzz_player_statistics";
  std::filesystem::create_directories(statistics);
  writeFile(statistics / "none", asText(NrbfWriter::write(PlayerStatistics().toNrbf())));
  writeFile(statistics / "sixty-games", asText(NrbfWriter::write(playedGames(60).toNrbf())));
  writeFile(reader / "record", asText(NrbfWriter::write(fuzzRecord())));
  writeFile(reader / "list", asText(NrbfWriter::write(NrbfArray::list("Fuzz.Record", {fuzzRecord(), nullptr}))));

  const DESEncryption des;
  writeFile(decrypt / "text", std::string(1, '\0') + des.Encrypt("plain text", "fuzz-password"));
  writeFile(decrypt / "empty", std::string(1, '\0') + des.Encrypt("", "fuzz-password"));
  writeFile(decrypt / "record", std::string(1, '\0') + des.Encrypt(SecurePlayerPrefs::stringify(fuzzRecord()), "fuzz-password"));
  writeFile(decrypt / "own-password", std::string(1, '\x05') + "abcde" + des.Encrypt("x", "abcde"));

  const auto wav = root / "fuzz_wav_reader";
  std::filesystem::create_directories(wav);
  writeFile(wav / "mono", asText(wavBytes(22050, 1, {0, 12000, -12000, 32767, -32768})));
  writeFile(wav / "stereo-with-list", asText(wavBytes(44100, 2, {1, -1, 300, -300}, "INFOISFT")));

  const auto config = root / "fuzz_config_document";
  std::filesystem::create_directories(config);
  writeFile(config / "weights", R"({"multiplier_level_0_value_2": 50, "multipliers_change_level_1": 700})");
  writeFile(config / "mixed", R"({"a": "text", "b": true, "c": 2.5, "d": null, "e": [1, {"f": 2}], "g": -1e300})");
  const auto push = root / "fuzz_push_message";
  std::filesystem::create_directories(push);
  writeFile(push / "message", R"({"from": "studio", "data": {"text": "hello", "n": 3}})");
  writeFile(push / "bare", R"({"from": ""})");
  const auto description = root / "fuzz_picture_description";
  std::filesystem::create_directories(description);
  writeFile(description / "named", R"({"data": {"height": 150, "is_silhouette": false, "url": "picture.png", "width": 150}})");
  writeFile(description / "web", R"({"data": {"url": "https://cdn.example/p/42.png"}})");
  writeFile(description / "no-address", R"({"data": {"is_silhouette": true}})");
  const auto contacts = root / "fuzz_contacts_json";
  std::filesystem::create_directories(contacts);
  writeFile(contacts / "page", R"({"data": [{"id": "1000002", "name": "Mara Vell"}, {"id": "1000003"}, {"name": 5}]})");
  const auto tracks = root / "fuzz_achievement_tracks";
  std::filesystem::create_directories(tracks);
  auto dots = DAchievementCatalogue::track(1);
  dots[0]->isUnlocked = true;
  dots[0]->conditions[0].value = 21;
  dots[1]->conditions[0].value = 21;
  dots[2]->googlePlayID.reset();
  writeFile(tracks / "dots", DAchievementStore::encode(dots));
  writeFile(tracks / "fresh-wand", DAchievementStore::encode(DAchievementCatalogue::track(10)));
  return 0;
}
