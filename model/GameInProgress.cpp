#include "model/GameInProgress.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/log/Debug.h"
#include "foundation/NrbfRegistry.h"
#include "model/GameModel.h"
#include "model/MergeResolver.h"
#include "model/NrbfRecord.h"

namespace Quillmoor::Ripened {

namespace {

constexpr std::int32_t PIECE_SIZE = 2;
constexpr std::int32_t QUARTER_TURNS = GameModel::QUARTER_TURNS;
constexpr std::int32_t CELLS = GameModel::BOARD_SIZE * GameModel::BOARD_SIZE;
// Every merge takes at least three tiles off the board and puts one back, so no turn can make
// as many merges as the board has cells.
constexpr std::size_t MOST_MERGES_PER_TURN = CELLS;

bool isTileValue(std::int32_t value) { return value >= 1 && value <= GamePiece::E; }

[[noreturn]] void refuse(const std::string& why) { throw NrbfError(why); }

std::string cell(std::int32_t x, std::int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

void checkBoard(const GameBoard& board, bool tutorialRuns) {
  if (board.size() != GameModel::BOARD_SIZE) refuse("the board is " + std::to_string(board.size()) + " cells wide");
  for (std::int32_t x = 0; x < board.size(); ++x) {
    for (std::int32_t y = 0; y < board.size(); ++y) {
      const PiecePtr& tile = board.pieces(x, y);
      // Blockers pass only while the tutorial runs, since GameModel::endTutorial clears them from
      // the board.
      if (!tile || isTileValue(tile->value) || (tutorialRuns && tile->value == GamePiece::BLOCKER)) continue;
      refuse("the board holds a tile of value " + std::to_string(tile->value) + " on " + cell(x, y));
    }
  }
}

// Takes the piece by value, because rotateBoard turns in place and the game's own piece must keep
// the way it lies.
bool fitsInSomeTurn(GameBoard piece, const GameBoard& board) {
  for (std::int32_t turn = 0; turn < QUARTER_TURNS; ++turn, piece.rotateBoard()) {
    // Starts at -1: a turned single tile can lie in column 1 of its piece, and only x = -1 brings
    // that column to board column 0. The rows work the same way.
    for (std::int32_t x = 1 - PIECE_SIZE; x < board.size(); ++x) {
      for (std::int32_t y = 1 - PIECE_SIZE; y < board.size(); ++y) {
        if (board.IsValidMerge(piece, x, y)) return true;
      }
    }
  }
  return false;
}

// A dealt piece has its first tile on [0, 0] and a second one, if any, on [1, 0].
void checkPiece(const GameBoard& piece, std::int32_t quarterTurns, const GameBoard& board) {
  if (piece.size() != PIECE_SIZE) refuse("the piece to place is " + std::to_string(piece.size()) + " cells wide");
  if (quarterTurns < 0 || quarterTurns >= QUARTER_TURNS) {
    refuse("the piece to place has " + std::to_string(quarterTurns) + " quarter turns");
  }
  for (std::int32_t x = 0; x < PIECE_SIZE; ++x) {
    for (std::int32_t y = 0; y < PIECE_SIZE; ++y) {
      const PiecePtr& tile = piece.pieces(x, y);
      if (tile && !isTileValue(tile->value)) refuse("the piece to place holds a tile of value " + std::to_string(tile->value));
    }
  }
  GameBoard dealt = piece;
  // Adds the turns that complete a full circle: 3 quarter turns need one more, 1 needs three, and
  // 0 needs none because 0 % 4 is already 0.
  for (std::int32_t turn = quarterTurns; turn % QUARTER_TURNS != 0; ++turn) dealt.rotateBoard();
  // [1, 0] is left out of the test because it may be empty or hold the second tile.
  if (!dealt.pieces(0, 0) || dealt.pieces(0, 1) || dealt.pieces(1, 1)) {
    refuse("the piece to place is no dealt piece turned " + std::to_string(quarterTurns) + " times");
  }
  if (!fitsInSomeTurn(piece, board)) refuse("the piece to place fits nowhere on the board");
}

}  // namespace

// Scores the moves again, in 64 bits so that no stored figure can overflow the sums.
void GameInProgress::checkStatistics(const GameStats& stats) {
  std::array<std::int64_t, GamePiece::E> counts{};
  std::int64_t score = 0;
  std::int32_t maxCombo = 0;
  std::int32_t comboCount = 0;
  for (const MovePtr& move : stats.moves) {
    if (move->merges.size() > MOST_MERGES_PER_TURN) refuse("a move made " + std::to_string(move->merges.size()) + " merges");
    for (const MergePtr& merge : move->merges) {
      // The value must be proved here, as value - 1 indexes counts just below; a group cannot be
      // larger than the 25 cells of the board.
      if (!isTileValue(merge->value) || merge->count < MergeResolver::MERGE_THRESHOLD || merge->count > CELLS) {
        refuse("a merge of " + std::to_string(merge->count) + " tiles of value " + std::to_string(merge->value));
      }
      // A move that merges three 2s and then four 3s adds 3 to counts[1] and 4 to counts[2], and
      // as a move of two merges it raises comboCount by 1.
      counts[static_cast<std::size_t>(merge->value - 1)] += merge->count;
    }
    score += GameStats::pointsOf(move->merges);
    const auto merges = static_cast<std::int32_t>(move->merges.size());
    maxCombo = std::max(maxCombo, merges);
    if (merges >= 2) ++comboCount;
  }
  if (score != stats.score || !std::equal(counts.begin(), counts.end(), stats.mergeCounts.begin()) ||
      maxCombo != stats.maxCombo || comboCount != stats.comboCount) {
    refuse("the score, merge counts or combos disagree with the moves");
  }
}

const NrbfClassPtr& GameInProgress::nrbfClass() {
  static const NrbfClassPtr recordClass = NrbfRegistry::global().add(NrbfClass(
      NrbfRecord::className("GameInProgress"),
      {NrbfMember::object("board", GameBoard::nrbfClass()->name), NrbfMember::object("nextBoard", GameBoard::nrbfClass()->name),
       NrbfMember::int32("nextBoardQuarterTurns"), NrbfMember::object("stats", GameStats::nrbfClass()->name),
       NrbfMember::int32("moveCount"), NrbfMember::object("tutorial", GameTutorial::nrbfClass()->name)}));
  return recordClass;
}

NrbfObjectPtr GameInProgress::toNrbf() const {
  PiecesToNrbf pieces;
  auto object = NrbfObject::make(nrbfClass());
  // A null part is written as null; fromNrbf refuses such a record when it is read.
  object->set("board", board ? board->toNrbf(pieces) : nullptr)
      .set("nextBoard", nextBoard ? nextBoard->toNrbf(pieces) : nullptr)
      .set("nextBoardQuarterTurns", nextBoardQuarterTurns)
      .set("stats", stats ? stats->withoutMoves().toNrbf(pieces) : nullptr)
      .set("moveCount", moveCount)
      .set("tutorial", tutorial ? tutorial->toNrbf() : nullptr);
  return object;
}

std::shared_ptr<GameInProgress> GameInProgress::fromNrbf(const NrbfObjectPtr& object) {
  // No record at all gives null without a log line, unlike one that is refused below.
  if (!object) return nullptr;
  try {
    if (!object->is(nrbfClass()->name)) refuse("the stored record is a " + object->className());
    auto game = std::make_shared<GameInProgress>();
    RecordsFromNrbf records;
    game->board = GameBoard::fromNrbf(object->getObject("board"), records);
    game->nextBoard = GameBoard::fromNrbf(object->getObject("nextBoard"), records);
    game->nextBoardQuarterTurns = object->getInt32("nextBoardQuarterTurns");
    game->stats = GameStats::fromNrbf(object->getObject("stats"), records);
    game->moveCount = object->getInt32("moveCount");
    game->tutorial = GameTutorial::fromNrbf(object->getObject("tutorial"));
    // Runs once the parts are in place, since the board test needs the tutorial and the piece test
    // needs the board.
    game->checkConsistent();
    return game;
  } catch (const NrbfError& error) {
    engine::Debug::LogWarning(std::string("GameInProgress: the stored game cannot go on: ") + error.what());
    return nullptr;
  }
}

void GameInProgress::checkConsistent() const {
  // Comes first because the tests below dereference these pointers.
  if (!board || !nextBoard || !stats || !tutorial) refuse("a part of the game is missing");
  if (tutorial->tutorialStep < 0) refuse("a negative tutorial step");
  if (moveCount < 0) refuse("a negative move count");
  // Moves are stored as records of their own and counted by moveCount, so the list has to arrive
  // empty here.
  if (!stats->moves.empty()) refuse("moves inside the statistics");
  checkBoard(*board, !tutorial->hasFinished);
  checkPiece(*nextBoard, nextBoardQuarterTurns, *board);
}

}  // namespace Quillmoor::Ripened
