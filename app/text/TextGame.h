#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/text/BoardPrinter.h"
#include "app/text/EventPrinter.h"
#include "app/text/LineReader.h"
#include "app/text/PlayerCommand.h"
#include "engine/core/World.h"
#include "foundation/GameSettings.h"
#include "model/GameModel.h"

namespace ripen::app {

// The game in a terminal, driven line by line: it reads commands from `in`, plays them on the
// rule model and writes the board, the piece to place, the scores and any message to `out`.
// Progress and settings live in the preference store bound to engine::PlayerPrefs; they are
// stored when the player quits and at the end of the input, as the game does when it is paused
// or closed (the model itself also stores progress when a game or the tutorial ends). The game
// in progress is also stored after every placement and turn of the piece, so that the next
// start resumes it even after a kill or a crash.
class TextGame {
 public:
  struct Options {
    bool color = false;    // ANSI colours
    bool events = false;   // a line for every bus event, as it is sent
    bool sandbox = false;  // board and next commands; the tutorial is skipped
    bool echo = false;     // repeat each input line after the prompt (for input that is not typed)
    std::optional<std::uint32_t> seed;  // reproducible deals
    std::function<bool()> stopRequested;  // once true, the input counts as ended
  };

  TextGame(std::istream& in, std::ostream& out, Options options);
  ~TextGame();
  TextGame(const TextGame&) = delete;
  TextGame& operator=(const TextGame&) = delete;

  // Plays until "quit" or the end of the input, then stores progress and settings. 0, or 1
  // when they were not kept.
  int run();

  const Quillmoor::Ripened::GameModel& model() const { return *model_; }

 private:
  // False when the player quits.
  bool handle(const std::string& line);
  void place(const PlayerCommand& command);
  void rotate();
  void newGame();
  void setBoard(const PlayerCommand& command);
  void setNext(const PlayerCommand& command);

  void startGame();
  void skipTutorial();
  bool gameOver() const;
  bool inTutorial() const;
  bool refuseWhenOver();
  bool refuseOutsideSandbox(const char* command);

  void show();
  void showStatus();
  void showResuming();
  void showTutorialStep();
  void showTurn(const Quillmoor::Ripened::GameMove& move, std::int32_t points);
  void showGameOver();
  void showHelp();
  void reportWhenNotKept(const char* lead = "Progress not kept");
  int save();

  LineReader input_;
  std::ostream& out_;
  Options options_;
  BoardPrinter printer_;
  engine::World world_;
  engine::World::Scope worldScope_;
  std::unique_ptr<Quillmoor::Ripened::GameModel> model_;
  EventPrinter eventPrinter_;
  std::shared_ptr<Quillmoor::Ripened::GameSettings> settings_;
  std::int32_t levelAtStart_ = 1;
  std::int32_t highScoreAtStart_ = 0;
};

}  // namespace ripen::app
