#include "app/text/TextGame.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "app/SalvageNotice.h"
#include "app/text/GlyphTable.h"
#include "app/text/PrintableInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "model/PieceBounds.h"
#include "foundation/EventManager.h"
#include "foundation/SettingsStore.h"
#include "platform/DeviceLocale.h"

namespace ripen::app {

namespace {

using Quillmoor::Common::Event::EventManager;
using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::PieceBounds;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GameModelStatus;
using Quillmoor::Ripened::GamePiece;
using Quillmoor::Ripened::GameState;
using Quillmoor::Ripened::PieceRotation;
using Quillmoor::Ripened::SettingsStore;

// The step texts in showTutorialStep() are written for this number of steps.
constexpr std::int32_t kTutorialSteps = 3;
constexpr const char* kHelpHint = " Type \"help\" for the commands.";

std::unique_ptr<GameModel> modelFor(const std::optional<std::uint32_t>& seed) {
  return seed ? std::make_unique<GameModel>(*seed) : std::make_unique<GameModel>();
}

// Rounds down, so 0.999 shows as 99% and a level does not look complete before it is.
std::string percent(float fraction) { return std::to_string(static_cast<int>(std::floor(fraction * 100.0f))) + "%"; }

}  // namespace

// eventPrinter_ takes the raw pointer from model_, so model_ must be initialised first. Members
// are initialised in the order the class declares them, whatever the order of this list.
TextGame::TextGame(std::istream& in, std::ostream& out, Options options)
    : input_(in, options.stopRequested),
      out_(out),
      options_(options),
      printer_(options.color),
      worldScope_(world_),
      model_(modelFor(options.seed)),
      eventPrinter_(model_.get()) {
  if (options_.events) {
    // The trace captures this object, so it must not outlive it; the destructor takes it off the
    // bus again.
    EventManager::Instance()->setTrace([this](const std::string& name, const engine::Arguments& args) {
      out_ << eventPrinter_.line(name, args) << "\n";
    });
  }
}

TextGame::~TextGame() {
  if (!options_.events) return;
  // The destructor's body runs before the members are destroyed, so no event can reach the printer
  // once it is gone. The bus itself may be null by now.
  if (EventManager* bus = EventManager::Instance()) bus->setTrace(nullptr);
}

int TextGame::run() {
  settings_ = SettingsStore::load(platform::DeviceLocale::language());
  out_ << "Ripen in the terminal." << kHelpHint << "\n";
  if (options_.events) out_ << "Event lines give cells as (column,row) counted from 0.\n";
  if (options_.sandbox) {
    out_ << "Sandbox: nothing is kept; \"board\" and \"next\" set up a situation.\n";
    skipTutorial();
  }
  if (const auto& salvaged = engine::PlayerPrefs::current().salvaged()) {
    out_ << SalvageNotice::sentence(engine::PlayerPrefs::current().location(), *salvaged) << "\n";
  }
  startGame();
  reportWhenNotKept("This game's progress will not be kept");
  if (model_->resumedGame()) showResuming();
  show();
  for (;;) {
    out_ << "> " << std::flush;
    const std::optional<LineReader::Line> line = input_.next();
    if (!line) {
      out_ << "\n";
      break;
    }
    if (options_.echo) out_ << PrintableInput::of(line->text) << "\n";
    if (line->tooLong) {
      out_ << "That line is longer than " << LineReader::LIMIT << " characters; it was ignored." << kHelpHint << "\n";
    } else if (!handle(line->text)) {
      break;
    }
  }
  return save();
}

// False ends the game loop, and only Quit returns it; a line that cannot be parsed is reported and
// play goes on.
bool TextGame::handle(const std::string& line) {
  std::string error;
  const std::optional<PlayerCommand> command = PlayerCommand::parse(line, error);
  if (!command) {
    out_ << error << "." << kHelpHint << "\n";
    return true;
  }
  switch (command->kind) {
    // An empty line changes nothing and does not draw the board again.
    case PlayerCommand::Kind::Nothing: break;
    case PlayerCommand::Kind::Place: place(*command); break;
    case PlayerCommand::Kind::Rotate: rotate(); break;
    case PlayerCommand::Kind::NewGame: newGame(); break;
    case PlayerCommand::Kind::Help: showHelp(); break;
    case PlayerCommand::Kind::Quit: return false;
    case PlayerCommand::Kind::SetBoard: setBoard(*command); break;
    case PlayerCommand::Kind::SetNext: setNext(*command); break;
  }
  return true;
}

void TextGame::startGame() {
  model_->InitModel();
  // Read after InitModel() and before play begins: these are the baseline for showGameOver(),
  // where a start at level 4 and an end at level 6 count as 2 levels gained.
  levelAtStart_ = model_->state->level;
  highScoreAtStart_ = model_->state->highScore;
  model_->StartGame();
}

// The sandbox's store is new and empty: it gets progress with the tutorial done, so that the
// game starts on an empty board.
void TextGame::skipTutorial() {
  model_->state = std::make_shared<GameState>();
  model_->state->tutorial->hasFinished = true;
  model_->state->tutorial->tutorialStep = kTutorialSteps;
  // Setting the state in memory is not enough, because startGame() initialises the model anew.
  model_->persistState();
}

bool TextGame::gameOver() const { return model_->status == GameModelStatus::FINISHED; }

bool TextGame::inTutorial() const { return !model_->state->tutorial->hasFinished; }

// Returns true when the command was refused, with the message already printed, so callers just
// return.
bool TextGame::refuseWhenOver() {
  if (!gameOver()) return false;
  out_ << "The game is over: type \"new\" for a new game, or \"quit\".\n";
  return true;
}

bool TextGame::refuseOutsideSandbox(const char* command) {
  if (options_.sandbox) return false;
  out_ << "\"" << command << "\" works only in the sandbox (\"ripen text --sandbox\")." << kHelpHint << "\n";
  return true;
}

void TextGame::place(const PlayerCommand& command) {
  if (refuseWhenOver()) return;
  const std::int32_t size = model_->board->size();
  // The typed cell is checked here, not x and y: those give the corner of the piece's grid, which
  // may rightly lie outside the board.
  if (command.column < 1 || command.column > size || command.row < 1 || command.row > size) {
    out_ << "Column and row go from 1 to " << size << ", for example \"3 2\"." << kHelpHint << "\n";
    return;
  }
  const std::optional<PieceBounds> bounds = PieceBounds::of(*model_->nextBoard);
  // Players name the cell of the piece's top-left tile, the model wants the corner of the piece's
  // grid, so empty columns and rows before the first tile are subtracted. With bounds->left 1 and
  // bounds->top 0, "3 2" gives x = 1 and y = 1, and "1 1" gives x = -1. Without bounds the offset
  // is 0.
  const std::int32_t x = command.column - 1 - (bounds ? bounds->left : 0);
  const std::int32_t y = command.row - 1 - (bounds ? bounds->top : 0);
  // The score and the tutorial state are taken before the move, because placing the piece changes
  // both.
  const std::int32_t scoreBefore = model_->stats->score;
  const bool tutorialBefore = inTutorial();
  // A refused placement ends here, before anything is saved or redrawn, and the player may try
  // another cell.
  if (!model_->PlayerPlacedPieceBoardOn(x, y)) {
    out_ << "Cannot place there: every tile of the piece needs a free cell on the board.\n";
    return;
  }
  model_->saveGameInProgress();
  // Relies on a successful placement having added its move at the end of stats->moves. The score
  // difference covers all the merges of the move.
  showTurn(*model_->stats->moves.back(), model_->stats->score - scoreBefore);
  // Comparing before and after makes this message appear once, on the move that finishes the
  // tutorial.
  if (tutorialBefore && !inTutorial()) {
    out_ << "Tutorial done. From now on pieces are dealt at random: keep the board from filling up.\n";
    reportWhenNotKept();
  }
  // showGameOver() prints the final board itself, so show() is skipped; there is no next piece to
  // place any more.
  if (gameOver()) {
    showGameOver();
    reportWhenNotKept();
    return;
  }
  show();
}

void TextGame::rotate() {
  if (refuseWhenOver()) return;
  // The model decides whether the piece may turn. Both refusals leave the model untouched, so only
  // a real turn is saved and shown.
  switch (model_->pieceRotation()) {
    case PieceRotation::SingleTile:
      out_ << "A single tile has nothing to turn.\n";
      return;
    case PieceRotation::TutorialStep:
      out_ << "The pair cannot be turned in this step of the tutorial: place it as it lies.\n";
      return;
    case PieceRotation::Allowed:
      model_->RotatePiece();
      model_->saveGameInProgress();
      show();
      return;
  }
}

void TextGame::newGame() {
  if (inTutorial()) {
    out_ << "The tutorial comes first: finish its " << kTutorialSteps << " moves, then \"new\" starts a game.\n";
    return;
  }
  // An abandoned game's high score is stored before the model reloads the progress.
  if (!gameOver()) model_->saveModel();
  // Also renews the level and high score at the start, so the next summary counts from here and
  // not from the previous game.
  startGame();
  reportWhenNotKept();
  show();
}

void TextGame::setBoard(const PlayerCommand& command) {
  // The sandbox is checked first, and a refusal stops the second check, so the player gets one
  // message.
  if (refuseOutsideSandbox("board") || refuseWhenOver()) return;
  GameBoard& board = *model_->board;
  for (std::int32_t y = 0; y < board.size(); ++y) {
    for (std::int32_t x = 0; x < board.size(); ++x) {
      // Values run row by row: on a board of size 5, column 2 of row 1, both from 0, is value 7.
      // The parser has made sure of 25 values, which fits as long as the board's size equals
      // PlayerCommand::BOARD_SIZE.
      const std::int32_t value = command.values[static_cast<std::size_t>(y * board.size() + x)];
      // An empty cell is set to null explicitly, so tiles from the earlier board do not remain.
      // Each tile gets an object of its own.
      board.setPiece(x, y, value == GlyphTable::EMPTY ? nullptr : std::make_shared<GamePiece>(value));
    }
  }
  show();
}

void TextGame::setNext(const PlayerCommand& command) {
  if (refuseOutsideSandbox("next") || refuseWhenOver()) return;
  auto piece = std::make_shared<GameBoard>(2);
  for (std::size_t i = 0; i < command.values.size(); ++i) {
    // The values fill the top row of the 2 by 2 grid from the left: "next 3 E" puts 3 at (0,0) and
    // E at (1,0), and a single value leaves the rest of the grid empty.
    piece->setPiece(static_cast<std::int32_t>(i), 0, std::make_shared<GamePiece>(command.values[i]));
  }
  // Replaces the piece that was dealt; it does not wait for its turn behind it.
  model_->nextBoard = std::move(piece);
  show();
}

void TextGame::show() {
  out_ << "\n";
  showStatus();
  out_ << "\n" << printer_.board(*model_->board) << "\n";
  out_ << "   Piece to place:\n" << printer_.piece(*model_->nextBoard, "      ") << "\n";
  // Blockers are in the legend only during the tutorial, which is also when the step's instruction
  // follows it.
  out_ << GlyphTable::legend(options_.color, inTutorial(), "   ");
  if (inTutorial()) showTutorialStep();
}

void TextGame::showStatus() {
  const GameState& state = *model_->state;
  out_ << "   Score " << model_->stats->score << "   High score " << state.highScore << "   Level " << state.level
       << " (" << percent(state.levelProgress) << " of the way to level " << state.level + 1 << ")\n";
}

void TextGame::showResuming() {
  out_ << (inTutorial() ? "Resuming the tutorial where you left it.\n" : "Resuming your game where you left it.\n");
}

void TextGame::showTutorialStep() {
  // The step counts from 0 while the texts count from 1. The cells named in them are typed
  // coordinates, so "2 4" is (1,3) in the model, and they have to change together with the
  // tutorial's boards.
  switch (model_->state->tutorial->tutorialStep) {
    case 0:
      out_ << "Tutorial 1/3: the piece is a single (1) and the centre is the only free cell: type \"3 3\".\n";
      break;
    case 1:
      out_ << "Tutorial 2/3: fill the gap in row 4 with the pair as it lies: type \"2 4\".\n";
      break;
    case 2:
      out_ << "Tutorial 3/3: this gap stands upright: turn the pair with \"r\", then type \"4 3\".\n";
      break;
    default:
      out_ << "Tutorial: place the piece on a free cell.\n";
      break;
  }
}

void TextGame::showTurn(const Quillmoor::Ripened::GameMove& move, std::int32_t points) {
  for (const auto& merge : move.merges) {
    if (merge->value == GamePiece::E) {
      out_ << "Boom: " << merge->count << " x " << GlyphTable::of(merge->value).text
           << " exploded and cleared the cells around them.\n";
    } else {
      out_ << "Ripened: " << merge->count << " x " << GlyphTable::of(merge->value).text << " became one "
           << GlyphTable::of(merge->value + 1).text << ".\n";
    }
  }
  // A placement that scores nothing prints no points line.
  if (points > 0) {
    out_ << "+" << points << " points";
    if (move.merges.size() > 1) out_ << " (" << move.merges.size() << " merges in one move)";
    out_ << ".\n";
  }
}

void TextGame::showGameOver() {
  const auto& stats = *model_->stats;
  const GameState& state = *model_->state;
  out_ << "\n" << printer_.board(*model_->board) << "\n";
  out_ << "Game over: the board is full.\n";
  out_ << "   Score          " << stats.score;
  // Measured against the high score from the start of this game; merely equalling it is not a new
  // one.
  if (stats.score > highScoreAtStart_) out_ << " (new high score)";
  out_ << "\n";
  out_ << "   Tiles merged   " << stats.getTotalPiecesMerged() << "\n";
  out_ << "   Coins won      " << stats.getWonCoins() << "\n";
  out_ << "   Levels gained  " << state.level - levelAtStart_ << " (now level " << state.level << ", "
       << percent(state.levelProgress) << " of the way to level " << state.level + 1 << ")\n";
  out_ << "Type \"new\" for a new game, or \"quit\".\n";
}

void TextGame::showHelp() {
  out_ << "Columns count from 1 at the left, rows from 1 at the top; commands ignore letter case.\n"
          "  C R, place C R, p C R   put the top-left tile of the piece to place on column C, row R\n"
          "                          (for example \"3 2\")\n"
          "  r, rotate               turn the piece to place a quarter turn clockwise (pairs only)\n"
          "  new                     start a new game (the high score so far is kept)\n"
          "  help, ?                 this list\n"
          "  quit, exit, q           save and leave; the end of the input saves too\n";
  if (options_.sandbox) {
    out_ << "Sandbox:\n"
            "  board DESCR             set the board: 25 cells, or 5 rows separated by \"/\";\n"
            "                          a cell is 0 or . (empty), 1 to 7 or E (7)\n"
            "  next V [V]              set the piece to place: one or two values, 1 to 7 or E\n";
  }
}

// The store's problem, found when it was opened or by its latest commit.
void TextGame::reportWhenNotKept(const char* lead) {
  // An empty reason means that the store has no problem to report, and nothing is printed.
  const std::string why = engine::PlayerPrefs::WhyNotKept();
  if (!why.empty()) out_ << lead << ": " << why << ".\n";
}

int TextGame::save() {
  // Leaves before anything is stored, which keeps the promise made when the sandbox opened.
  if (options_.sandbox) {
    out_ << "Sandbox closed; nothing was kept.\n";
    return 0;
  }
  model_->saveModel();
  // A failed commit leaves its changes pending for the next, so the last one decides.
  if (!SettingsStore::save(*settings_)) {
    reportWhenNotKept();
    // Becomes the exit code of the program's text command, so a script can tell that the progress
    // was not stored.
    return 1;
  }
  out_ << "Progress saved.\n";
  return 0;
}

}  // namespace ripen::app
