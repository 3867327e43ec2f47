#include "model/GameModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/Events.h"
#include "foundation/SecurePlayerPrefs.h"
#include "platform/BuildSettings.h"
#include "platform/LocalClock.h"
#include "model/BoardDescriptionError.h"
#include "model/BusEventSender.h"
#include "model/StoredGame.h"
#include "model/StoredRecord.h"

namespace Quillmoor::Ripened {

namespace {

constexpr float POINTS_PER_LEVEL = 1000.0f;
// The tutorial step whose pair must be placed as it lies.
constexpr std::int32_t TUTORIAL_FIXED_PAIR_STEP = 1;
// The tutorial step whose deal ends the tutorial.
constexpr std::int32_t TUTORIAL_LAST_STEP = 3;

bool isCellCharacter(char c) { return c == '0' || c == 'E' || (c >= '1' && c <= '7'); }

BoardPtr parseBoardDescription(std::string_view description, std::int32_t size) {
  std::string cellText;
  for (std::size_t i = 0; i < description.size(); ++i) {
    const char c = description[i];
    // Line breaks are skipped wherever they stand, so the number of cells counts, not where the
    // rows are broken.
    if (c == '\r' && i + 1 < description.size() && description[i + 1] == '\n') {
      ++i;
    } else if (c == '\r' || c == '\n') {
      throw BoardDescriptionError("board description: a line break other than \"\\r\\n\" at character " +
                                  std::to_string(i));
    } else if (!isCellCharacter(c)) {
      throw BoardDescriptionError("board description: character '" + std::string(1, c) + "' at " + std::to_string(i) +
                                  " is none of 0, E, 1 to 7");
    } else {
      cellText += c;
    }
  }
  const auto cells = static_cast<std::size_t>(size * size);
  if (cellText.size() < cells) {
    throw BoardDescriptionError("board description: " + std::to_string(cellText.size()) + " cells, " +
                                std::to_string(cells) + " needed");
  }
  auto board = std::make_shared<GameBoard>(size);
  for (std::int32_t y = 0; y < size; ++y) {
    for (std::int32_t x = 0; x < size; ++x) {
      // The text runs row by row: on a 5 x 5 board the cell (3, 1) is character 8, counted from 0.
      // Cells after the 25th are ignored.
      const char c = cellText[static_cast<std::size_t>(y * size + x)];
      if (c == 'E') {
        board->setPiece(x, y, std::make_shared<GamePiece>(GamePiece::E));
      } else if (c != '0') {
        board->setPiece(x, y, std::make_shared<GamePiece>(c - '0'));
      }
    }
  }
  return board;
}

BoardPtr singleTileBoard(std::int32_t value) {
  auto board = std::make_shared<GameBoard>(2);
  board->setPiece(0, 0, std::make_shared<GamePiece>(value));
  return board;
}

// The fixed piece of a tutorial step before the last.
BoardPtr tutorialPiece(std::int32_t step) {
  if (step == 0) return singleTileBoard(1);
  if (step != 1) return GameBoard::getInitialPieceBoard();
  auto pair = std::make_shared<GameBoard>(2);
  pair->setPiece(0, 0, std::make_shared<GamePiece>(2));
  pair->setPiece(1, 0, std::make_shared<GamePiece>(1));
  return pair;
}

bool sameValues(const GameBoard& a, const GameBoard& b) {
  if (a.size() != b.size()) return false;
  for (std::int32_t x = 0; x < a.size(); ++x) {
    for (std::int32_t y = 0; y < a.size(); ++y) {
      const PiecePtr& p = a.pieces(x, y);
      const PiecePtr& q = b.pieces(x, y);
      if (static_cast<bool>(p) != static_cast<bool>(q) || (p && p->value != q->value)) return false;
    }
  }
  return true;
}

}  // namespace

GameModel::GameModel() : GameModel(RandomSource::freshSeed()) {}

GameModel::GameModel(std::uint32_t seed)
    : random_(std::make_shared<RandomSource>(seed)), events_(BusEventSender::shared()) {}

void GameModel::setRandomSource(std::shared_ptr<RandomSource> random) { random_ = std::move(random); }

void GameModel::InitModel() { InitModel(std::string_view{}); }

BoardPtr GameModel::describedBoard(std::string_view boardDescr) {
  return boardDescr.empty() ? std::make_shared<GameBoard>(BOARD_SIZE) : parseBoardDescription(boardDescr, BOARD_SIZE);
}

void GameModel::InitModel(std::string_view boardDescr) {
  BoardPtr described = describedBoard(boardDescr);
  const bool startingUp = status == GameModelStatus::CREATED;
  loadState();
  if (!state) {
    state = std::make_shared<GameState>();
    if (stores()) {
      engine::Debug::Log("GameModel: no readable progress stored; storing a new one");
      persistState();
    }
  }
  if (!state->tutorial) state->tutorial = std::make_shared<GameTutorial>();
  beforeDrop_.reset();
  takenBackAt_.reset();
  resumed_ = startingUp && resumeStoredGame();
  continuePending_ = resumed_;
  continued_ = false;
  if (!resumed_) {
    if (!startingUp && forgetStoredGame()) SecurePlayerPrefs::Save();
    board = std::move(described);
    stats = std::make_shared<GameStats>();
    if (!state->tutorial->hasFinished) fillTutorialBlockers();
  }
  changeStatus(GameModelStatus::INIT);
}

void GameModel::fillTutorialBlockers() {
  for (std::int32_t x = 0; x < BOARD_SIZE; ++x) {
    for (std::int32_t y = 0; y < BOARD_SIZE; ++y) board->setPiece(x, y, std::make_shared<GamePiece>(GamePiece::BLOCKER));
  }
  // The centre is the one open cell, the target of the single 1 dealt at step 0.
  board->setPiece(2, 2, nullptr);
}

// The stored game replaces the board, the piece, the statistics and the tutorial progress. A
// high score reached in it counts even when the progress was not stored after it.
bool GameModel::resumeStoredGame() {
  if (!stores() || !SecurePlayerPrefs::HasKey(GAME_KEY)) return false;
  const std::shared_ptr<GameInProgress> game = StoredGame::load();
  if (!game) {
    engine::Debug::LogWarning(std::string("GameModel: the stored game in progress (") + GAME_KEY +
                              ") cannot be read; it counts as absent");
    return false;
  }
  board = game->board;
  nextBoard = game->nextBoard;
  turned_ = {nextBoard, game->nextBoardQuarterTurns};
  stats = game->stats;
  stored_ = {stats, stats->moves.size(), nextBoard, board->asString()};
  state->tutorial = game->tutorial;
  state->highScore = std::max(state->highScore, stats->score);
  takenBackAt_ = StoredGame::storedTakeBack();
  engine::Debug::Log("GameModel: resuming the stored game (" + std::to_string(stats->moves.size()) + " moves, score " +
                     std::to_string(stats->score) + ")");
  return true;
}

// Drops the stored game from the next commit; false when none is stored.
bool GameModel::forgetStoredGame() {
  stored_ = {};
  return stores() && StoredGame::forget();
}

void GameModel::Reset() { InitModel(); }

void GameModel::StartGame() {
  continued_ = std::exchange(continuePending_, false);
  changeStatus(GameModelStatus::STARTED);
  if (continued_) {
    events_.send(Events::ON_NEXT_PIECE, nextBoard);
  } else {
    NextMove();
  }
}

void GameModel::StopGame() { changeStatus(GameModelStatus::STOPPED); }

void GameModel::leaveGame() {
  beforeDrop_.reset();
  if (status == GameModelStatus::STARTED || continuePending_) {
    continuePending_ = true;
  } else {
    Reset();
  }
  StopGame();
}

void GameModel::changeStatus(GameModelStatus newStatus) {
  countPlayTime(newStatus == GameModelStatus::STARTED);
  status = newStatus;
  events_.send(Events::ON_GAME_STATE_CHANGE, this);
}

void GameModel::NextMove() {
  const std::vector<std::int32_t> existing = board->GetBoardDistinctValues();
  const bool finished = state->tutorial->hasFinished;
  // A draw needs a largest value on the board, so an empty board gets the opening pair instead.
  if (!existing.empty() && finished) {
    nextBoard = dealDraw(existing);
  } else if (finished) {
    nextBoard = GameBoard::getInitialPieceBoard();
  } else {
    nextBoard = handleTutorialMove(existing);
  }
  events_.send(Events::ON_NEXT_PIECE, nextBoard);
}

BoardPtr GameModel::dealDraw(const std::vector<std::int32_t>& existingBoardPieces) {
  // A probability of 1 makes every rs up to 1 give a single tile, so no pair is dealt when no two
  // adjacent cells are free.
  const float single = canPutTwoPiece() ? singlePiecePropability : 1.0f;
  return GameBoard::getPieceBoard(existingBoardPieces, single, *random_);
}

BoardPtr GameModel::handleTutorialMove(const std::vector<std::int32_t>& existingBoardPieces) {
  const std::int32_t step = state->tutorial->tutorialStep;
  if (step == 1) {
    board->setPiece(1, 3, nullptr);
    board->setPiece(2, 3, nullptr);
  } else if (step == 2) {
    board->setPiece(3, 2, nullptr);
    board->setPiece(3, 3, nullptr);
  }
  if (step < TUTORIAL_LAST_STEP) return tutorialPiece(step);
  // A wand upgrade counts as a tutorial placement without dealing, so the step may already be
  // past 3 here; every such step ends the tutorial rather than dealing a pair that cannot fit
  // between the blockers.
  endTutorial();
  const bool anyTile = std::any_of(existingBoardPieces.begin(), existingBoardPieces.end(), [](std::int32_t v) { return v >= 1; });
  return anyTile ? dealDraw(existingBoardPieces) : GameBoard::getInitialPieceBoard();
}

void GameModel::endTutorial() {
  state->tutorial->hasFinished = true;
  for (std::int32_t x = 0; x < board->size(); ++x) {
    for (std::int32_t y = 0; y < board->size(); ++y) {
      const PiecePtr& piece = board->pieces(x, y);
      if (piece && piece->value == GamePiece::BLOCKER) board->setPiece(x, y, nullptr);
    }
  }
  persistState();
}

// A pair covers two orthogonal neighbours however it is turned, so one empty cell with an empty
// neighbour is enough.
bool GameModel::canPutTwoPiece() const {
  for (std::int32_t x = 0; x < board->size(); ++x) {
    for (std::int32_t y = 0; y < board->size(); ++y) {
      if (board->pieces(x, y)) continue;
      bool emptyNeighbour = false;
      board->forEachNeighbour(x, y, [&](std::int32_t, std::int32_t, const PiecePtr& n) { emptyNeighbour |= !n; });
      if (emptyNeighbour) return true;
    }
  }
  return false;
}

bool GameModel::isValidMove(std::int32_t x, std::int32_t y) const { return board->IsValidMerge(*nextBoard, x, y); }

bool GameModel::PlayerPlacedPieceBoardOn(std::int32_t x, std::int32_t y, bool isWand) {
  if (!isValidMove(x, y)) return false;
  // The turn of a piece taken back once can be taken back no more.
  std::optional<BeforeDrop> before;
  if (takeBacksOffered_ && !isWand && state->tutorial->hasFinished && takenBackAt_ != stats->moves.size()) {
    before = BeforeDrop{*board, nextBoard, {nextBoard, nextPieceQuarterTurns()}, stats->withoutMoves(), stats->moves.size(),
                        state->highScore};
  }
  beforeDrop_.reset();
  board->Merge(*nextBoard, x, y);
  std::vector<MergePtr> merges = CalculateMerge(x, y, nextBoard->size(), nextBoard->size());
  auto move = std::make_shared<GameMove>(nextBoard, x, y, std::move(merges));
  stats->addMove(move);
  if (stats->score > state->highScore) {
    state->highScore = stats->score;
    events_.send(Events::ON_HIGHSCORE, stats->score);
  }
  if (board->isBoardFull() && state->tutorial->hasFinished) {
    finishGame();
  } else {
    if (!state->tutorial->hasFinished) ++state->tutorial->tutorialStep;
    beforeDrop_ = std::move(before);
    if (!isWand) NextMove();
  }
  events_.send(Events::ON_PIECE_PLACED, std::move(move));
  return true;
}

void GameModel::finishGame() {
  const float experience = state->levelProgress * POINTS_PER_LEVEL + static_cast<float>(stats->getTotalPiecesMerged());
  state->level += static_cast<std::int32_t>(std::floor(experience / POINTS_PER_LEVEL));
  state->levelProgress = std::fmod(experience, POINTS_PER_LEVEL) / POINTS_PER_LEVEL;
  changeStatus(GameModelStatus::FINISHED);
  if (stores()) {
    lifetimeStatistics().addGame(*stats, *board, hasTakeBacks());
    stageLifetimeStatistics();  // committed with the statistics, as is the game forgotten
  }
  forgetStoredGame();
  persistStats();
  persistState();
}

PlacementPreview GameModel::previewPlacement(std::int32_t x, std::int32_t y, int quarterTurns) const {
  return previewPlacement(ValueBoard(*board), ValueBoard(*nextBoard, quarterTurns), x, y);
}

PlacementPreview GameModel::previewPlacement(const ValueBoard& board, const ValueBoard& piece, std::int32_t x,
                                             std::int32_t y) {
  // visit(column, row, value) for each tile of the piece, where it would land.
  const auto forEachTile = [&](auto&& visit) {
    for (std::int32_t i = 0; i < piece.size(); ++i) {
      for (std::int32_t j = 0; j < piece.size(); ++j) {
        if (piece.occupied(i, j)) visit(x + i, y + j, piece.valueAt(i, j));
      }
    }
  };
  bool fits = true;
  forEachTile([&](std::int32_t column, std::int32_t row, std::int32_t) {
    fits = fits && board.isInBounds0based(column, row) && !board.occupied(column, row);
  });
  PlacementPreview preview{fits, 0, 0, board};
  if (!fits) return preview;
  ValueBoard& after = preview.board;
  ValueBoard::Cells placed;
  forEachTile([&](std::int32_t column, std::int32_t row, std::int32_t value) {
    after.put(column, row, value);
    placed.push_back({column, row});
  });
  const TurnScore turn = MergeResolver::resolve(after, placed);
  preview.points = turn.points();
  preview.merges = turn.merges();
  return preview;
}

// The tutorial's second piece is a pair for a horizontal gap: turned, it would fit nowhere.
PieceRotation GameModel::pieceRotation() const {
  if (nextBoard->GetBoardPiecesCount() < 2) return PieceRotation::SingleTile;
  const GameTutorial& tutorial = *state->tutorial;
  if (!tutorial.hasFinished && tutorial.tutorialStep == TUTORIAL_FIXED_PAIR_STEP) return PieceRotation::TutorialStep;
  return PieceRotation::Allowed;
}

void GameModel::RotatePiece() {
  nextBoard->rotateBoard();
  // A count that belongs to an earlier piece starts again at 0; the fourth turn of the same piece
  // also returns to 0, as (3 + 1) % 4.
  if (turned_.piece != nextBoard) turned_ = {nextBoard, 0};
  turned_.quarterTurns = (turned_.quarterTurns + 1) % QUARTER_TURNS;
  events_.send(Events::ON_PIECE_ROTATED, nextBoard);
}

std::int32_t GameModel::nextPieceQuarterTurns() const { return turned_.piece == nextBoard ? turned_.quarterTurns : 0; }

BoardPtr GameModel::certainDeal() const {
  const GameTutorial& tutorial = *state->tutorial;
  if (!tutorial.hasFinished && tutorial.tutorialStep < TUTORIAL_LAST_STEP) return tutorialPiece(tutorial.tutorialStep);
  // Blockers go when the tutorial ends, before its last deal.
  std::int32_t largest = 0;
  for (const std::int32_t value : board->GetBoardDistinctValues()) largest = std::max(largest, value);
  if (largest < 1) return GameBoard::getInitialPieceBoard();
  return largest == 1 ? singleTileBoard(1) : nullptr;
}

bool GameModel::canChangeNextPiece() const {
  const BoardPtr certain = certainDeal();
  if (!certain) return true;
  GameBoard held = *nextBoard;
  for (std::int32_t turn = 0; turn < QUARTER_TURNS; ++turn, held.rotateBoard()) {
    if (sameValues(held, *certain)) return false;
  }
  return true;
}

void GameModel::changeNextPiece() {
  beforeDrop_.reset();
  NextMove();
  events_.send(Events::ON_NEXT_PIECE_CHANGED);
}

void GameModel::upgradePiece(std::int32_t x, std::int32_t y) {
  // pieces throws outside the grid, so the bounds are tested first and an outside cell takes the
  // failure event.
  const PiecePtr target = board->isInBounds0based(x, y) ? board->pieces(x, y) : nullptr;
  if (!target || target->value < 1 || target->value >= GamePiece::E) {
    events_.send(Events::ON_MAGIC_WAND_FAILED, x, y);
    return;
  }
  // The player's piece is set aside, because PlayerPlacedPieceBoardOn places whatever nextBoard
  // holds; it comes back after the placement, and isWand keeps NextMove from dealing a piece in
  // between.
  BoardPtr held = nextBoard;
  nextBoard = std::make_shared<GameBoard>(1);
  nextBoard->setPiece(0, 0, std::make_shared<GamePiece>(target->value + 1));
  events_.send(Events::ON_MAGIC_WAND_BEFORE_PLACED, x, y);
  // The cell must be empty, or isValidMove would refuse the upgraded tile.
  board->setPiece(x, y, nullptr);
  PlayerPlacedPieceBoardOn(x, y, true);
  nextBoard = std::move(held);
  events_.send(Events::ON_MAGIC_WAND_PLACED, x, y);
}

void GameModel::offerTakeBacks(bool offered) {
  takeBacksOffered_ = offered;
  if (!offered) beforeDrop_.reset();
}

// The board object stays the same one and so do the statistics, whose first moves the store
// holds already; the high score goes back with the score that may have raised it.
bool GameModel::takeBackLastDrop() {
  if (!canTakeBack()) return false;
  BeforeDrop before = std::move(*beforeDrop_);
  beforeDrop_.reset();
  *board = std::move(before.board);
  nextBoard = std::move(before.piece);
  turned_ = std::move(before.turned);
  std::vector<MovePtr> moves = std::move(stats->moves);
  moves.resize(before.moves);
  *stats = std::move(before.figures);
  stats->moves = std::move(moves);
  takenBackAt_ = stats->moves.size();
  const bool highScoreLowered = state->highScore != before.highScore;
  state->highScore = before.highScore;
  if (highScoreLowered) persistState();
  engine::Debug::Log("GameModel: the last drop is taken back (" + std::to_string(stats->moves.size()) + " moves, score " +
                     std::to_string(stats->score) + ")");
  events_.send(Events::ON_NEXT_PIECE, nextBoard);
  return true;
}

void GameModel::PutBombOn(std::int32_t x, std::int32_t y) { resolver_.explode(*board, x, y); }

std::vector<MergePtr> GameModel::CalculateMerge(std::int32_t startX, std::int32_t startY, std::int32_t xOffset,
                                                std::int32_t yOffset) {
  return resolver_.resolve(*board, *nextBoard, startX, startY, xOffset, yOffset);
}

std::vector<PiecePtr> GameModel::CalculateMerge(std::int32_t x, std::int32_t y) {
  std::vector<GameBoard::Position> alreadyMerged;
  return CalculateMerge(x, y, alreadyMerged);
}

std::vector<PiecePtr> GameModel::CalculateMerge(std::int32_t x, std::int32_t y,
                                                std::vector<GameBoard::Position>& alreadyMerged) {
  std::vector<PiecePtr> group;
  MergeResolver::collectGroup(*board, x, y, alreadyMerged, group);
  return group;
}

void GameModel::loadState() {
  if (stores()) state = StoredRecord::read<GameState>("GameModel", STATE_KEY, "progress");
}

bool GameModel::persistState() {
  return !stores() || !state || StoredRecord::write("GameModel", STATE_KEY, state->toNrbf(), "progress");
}

void GameModel::loadStats() {
  if (stores()) stats = StoredRecord::read<GameStats>("GameModel", STATS_KEY, "statistics");
}

bool GameModel::persistStats() {
  return !stores() || !stats || StoredRecord::write("GameModel", STATS_KEY, stats->toNrbf(), "statistics");
}

bool GameModel::saveGameInProgress() {
  if (!stores() || status != GameModelStatus::STARTED) return true;
  if (stored_.stats != stats) stored_ = {stats, 0, nullptr, {}};
  if (onlyTurnedSinceStored()) {
    StoredGame::stageTurn(nextPieceQuarterTurns());
  } else {
    const GameInProgress game{board, nextBoard, nextPieceQuarterTurns(), stats, static_cast<std::int32_t>(stats->moves.size()),
                              state->tutorial};
    StoredGame::stage(game, stored_.moves);
    if (takenBackAt_) StoredGame::stageTakeBack(*takenBackAt_);
    stored_.piece = nextBoard;
    stored_.board = board->asString();
  }
  return StoredRecord::commit("GameModel", GAME_KEY, "game in progress");
}

// Every turn of the game but the turn of its piece adds a move or deals another piece; the
// board is compared too, for anything that sets tiles outside a turn.
bool GameModel::onlyTurnedSinceStored() const {
  return stored_.piece && stored_.piece == nextBoard && stored_.moves == stats->moves.size() &&
         stored_.board == board->asString();
}

bool GameModel::saveModel() {
  countPlayTime(status == GameModelStatus::STARTED);
  if (unsavedSeconds_ > 0) stageLifetimeStatistics();
  const bool statsStored = persistStats();
  const bool stateStored = persistState();
  return saveGameInProgress() && statsStored && stateStored;
}

// ---- the figures of all games ----

PlayerStatistics& GameModel::lifetimeStatistics() {
  if (!lifetime_) {
    if (stores()) lifetime_ = StoredRecord::read<PlayerStatistics>("GameModel", LIFETIME_KEY, "lifetime statistics");
    if (!lifetime_) lifetime_ = std::make_shared<PlayerStatistics>();
  }
  return *lifetime_;
}

void GameModel::stageLifetimeStatistics() {
  if (!stores()) return;
  PlayerStatistics& lifetime = lifetimeStatistics();
  lifetime.addSecondsPlayed(std::exchange(unsavedSeconds_, 0));
  SecurePlayerPrefs::SetObject(LIFETIME_KEY, lifetime.toNrbf(), platform::BuildSettings::statePassword());
}

void GameModel::countPlayTime(bool running) {
  const std::int64_t now = platform::LocalClock::now();
  if (playingSince_) unsavedSeconds_ += std::max<std::int64_t>(0, now - *playingSince_);
  playingSince_ = running ? std::optional(now) : std::nullopt;
}

void GameModel::resumePlayClock() {
  if (playingSince_) playingSince_ = platform::LocalClock::now();
}

}  // namespace Quillmoor::Ripened
