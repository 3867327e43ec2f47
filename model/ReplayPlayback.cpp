#include "model/ReplayPlayback.h"

#include <cstdlib>
#include <string>

#include "model/ReplayError.h"

namespace Quillmoor::Ripened {

namespace {

bool isTileValue(std::int32_t value) { return value >= 1 && value <= GamePiece::E; }

std::string at(const GameReplay::Move& move) {
  return "(" + std::to_string(move.x) + ", " + std::to_string(move.y) + ")";
}

}  // namespace

ReplayPlayback::ReplayPlayback(std::shared_ptr<const GameReplay> replay) : replay_(std::move(replay)) {
  for (const std::int32_t value : replay_->startBoard) {
    if (value != 0 && !isTileValue(value)) {
      throw ReplayError(std::nullopt, "the first board holds the value " + std::to_string(value) + ", not 0 to 7");
    }
  }
  board_ = replay_->firstBoard();
}

void ReplayPlayback::refuse(const std::string& reason) const { throw ReplayError(played(), reason); }

void ReplayPlayback::checkPiece(const GameReplay::Move& move, const GameBoard& piece) const {
  std::int32_t tiles = 0;
  for (const std::int32_t value : move.cells) {
    if (value == 0) continue;
    if (!isTileValue(value)) refuse("the piece holds the value " + std::to_string(value) + ", not 1 to 7");
    ++tiles;
  }
  if (tiles == 0) refuse("the piece is empty");
  // A pair lies side by side or one above the other, never across a corner.
  if (tiles == 2 && ((move.cells[0] && move.cells[3]) || (move.cells[1] && move.cells[2]))) {
    refuse("the piece's two tiles do not touch");
  }
  if (!board_->IsValidMerge(piece, move.x, move.y)) refuse("the piece does not fit at " + at(move));
}

void ReplayPlayback::checkWand(const GameReplay::Move& move) const {
  if (!board_->isInBounds0based(move.x, move.y)) refuse("the wand points off the board at " + at(move));
  const PiecePtr& target = board_->pieces(move.x, move.y);
  if (!target || target->value < 1 || target->value >= GamePiece::E) {
    refuse("the wand has no tile of 1 to 6 to upgrade at " + at(move));
  }
  if (move.cells[0] != target->value + 1 || move.cells[1] || move.cells[2] || move.cells[3]) {
    refuse("the wand makes a " + std::to_string(target->value) + " into " + std::to_string(move.cells[0]) +
           " instead of " + std::to_string(target->value + 1));
  }
}

const GameMove& ReplayPlayback::step() {
  if (finished()) refuse("the replay has no more turns");
  if (played() > 0 && board_->isBoardFull()) refuse("the game ended when the board filled up, yet a turn follows");
  const GameReplay::Move& move = replay_->moves[played()];
  const BoardPtr piece = GameReplay::pieceOf(move);
  if (move.kind == GameReplay::Move::Kind::Wand) {
    checkWand(move);
    board_->setPiece(move.x, move.y, nullptr);
  } else {
    checkPiece(move, *piece);
  }
  board_->Merge(*piece, move.x, move.y);
  std::vector<MergePtr> merges = resolver_.resolve(*board_, *piece, move.x, move.y, piece->size(), piece->size());
  stats_.addMove(std::make_shared<GameMove>(piece, move.x, move.y, std::move(merges)));
  return *stats_.moves.back();
}

void ReplayPlayback::checkEnd() const {
  if (!finished()) throw ReplayError(played(), "the replay stops after " + std::to_string(played()) + " turns");
  if (stats_.score != replay_->score) {
    throw ReplayError(std::nullopt, "the turns score " + std::to_string(stats_.score) + ", the replay says " +
                                        std::to_string(replay_->score));
  }
}

GameStats ReplayPlayback::playThrough(std::shared_ptr<const GameReplay> replay) {
  ReplayPlayback playback(std::move(replay));
  while (!playback.finished()) playback.step();
  playback.checkEnd();
  return playback.stats_;
}

}  // namespace Quillmoor::Ripened
