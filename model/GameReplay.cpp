#include "model/GameReplay.h"

#include <algorithm>
#include <cstring>

#include "foundation/NrbfRegistry.h"
#include "model/NrbfRecord.h"

namespace Quillmoor::Ripened {

namespace {

constexpr std::int32_t SIDE = 5;
// A move in the stored int array: kind, x, y and the four cells.
constexpr std::size_t MOVE_INTS = 7;
// Far past any game a 5 x 5 board allows, and a bound on what a stored record may make us hold.
constexpr std::size_t MAX_MOVES = 100000;

std::int32_t valueAt(const GameBoard& board, std::int32_t x, std::int32_t y) {
  const PiecePtr& tile = board.pieces(x, y);
  return tile ? tile->value : 0;
}

PiecePtr tileOf(std::int32_t value) { return value == 0 ? nullptr : std::make_shared<GamePiece>(value); }

std::int32_t seedAsInt(std::uint32_t seed) {
  std::int32_t stored = 0;
  std::memcpy(&stored, &seed, sizeof stored);
  return stored;
}

std::uint32_t seedOf(std::int32_t stored) {
  std::uint32_t seed = 0;
  std::memcpy(&seed, &stored, sizeof seed);
  return seed;
}

}  // namespace

GameReplay GameReplay::of(std::uint32_t seed, const GameBoard& start, const GameStats& stats) {
  GameReplay replay;
  replay.seed = seed;
  for (std::int32_t y = 0; y < SIDE; ++y) {
    for (std::int32_t x = 0; x < SIDE; ++x) replay.startBoard[static_cast<std::size_t>(y * SIDE + x)] = valueAt(start, x, y);
  }
  replay.score = stats.score;
  for (const MovePtr& turn : stats.moves) {
    const GameBoard& piece = *turn->placedBoard;
    Move move;
    move.x = turn->placedOnX;
    move.y = turn->placedOnY;
    if (piece.size() == 1) {
      move.kind = Move::Kind::Wand;
      move.cells[0] = valueAt(piece, 0, 0);
    } else {
      move.cells = {valueAt(piece, 0, 0), valueAt(piece, 1, 0), valueAt(piece, 0, 1), valueAt(piece, 1, 1)};
    }
    replay.moves.push_back(move);
  }
  return replay;
}

BoardPtr GameReplay::firstBoard() const {
  auto board = std::make_shared<GameBoard>(SIDE);
  for (std::int32_t y = 0; y < SIDE; ++y) {
    for (std::int32_t x = 0; x < SIDE; ++x) board->setPiece(x, y, tileOf(startBoard[static_cast<std::size_t>(y * SIDE + x)]));
  }
  return board;
}

BoardPtr GameReplay::pieceOf(const Move& move) {
  if (move.kind == Move::Kind::Wand) {
    auto board = std::make_shared<GameBoard>(1);
    board->setPiece(0, 0, tileOf(move.cells[0]));
    return board;
  }
  auto board = std::make_shared<GameBoard>(2);
  board->setPiece(0, 0, tileOf(move.cells[0]));
  board->setPiece(1, 0, tileOf(move.cells[1]));
  board->setPiece(0, 1, tileOf(move.cells[2]));
  board->setPiece(1, 1, tileOf(move.cells[3]));
  return board;
}

const NrbfClassPtr& GameReplay::nrbfClass() {
  static const NrbfClassPtr recordClass = NrbfRegistry::global().add(NrbfClass(
      NrbfRecord::className("GameReplay"),
      {NrbfMember::int32("seed"), NrbfMember::string("day"), NrbfMember::int32Array("startBoard"),
       NrbfMember::int32Array("moves"), NrbfMember::int32("score")}));
  return recordClass;
}

NrbfObjectPtr GameReplay::toNrbf() const {
  std::vector<std::int32_t> flat;
  flat.reserve(moves.size() * MOVE_INTS);
  for (const Move& move : moves) {
    flat.insert(flat.end(), {move.kind == Move::Kind::Wand ? 1 : 0, move.x, move.y});
    flat.insert(flat.end(), move.cells.begin(), move.cells.end());
  }
  auto object = NrbfObject::make(nrbfClass());
  object->set("seed", seedAsInt(seed))
      .set("day", day)
      .set("startBoard", std::vector<std::int32_t>(startBoard.begin(), startBoard.end()))
      .set("moves", std::move(flat))
      .set("score", score);
  return object;
}

std::shared_ptr<GameReplay> GameReplay::fromNrbf(const NrbfObjectPtr& object) {
  if (!object || !object->is(nrbfClass()->name)) return nullptr;
  try {
    auto replay = std::make_shared<GameReplay>();
    replay->seed = seedOf(object->getInt32("seed"));
    replay->day = object->getString("day").value_or("");
    replay->score = object->getInt32("score");
    const auto board = object->getInt32Array("startBoard");
    const auto flat = object->getInt32Array("moves");
    if (!board || board->size() != BOARD_CELLS || !flat || flat->size() % MOVE_INTS != 0 ||
        flat->size() / MOVE_INTS > MAX_MOVES) {
      return nullptr;
    }
    std::copy(board->begin(), board->end(), replay->startBoard.begin());
    for (std::size_t i = 0; i < flat->size(); i += MOVE_INTS) {
      const std::int32_t kind = (*flat)[i];
      if (kind != 0 && kind != 1) return nullptr;
      Move move;
      move.kind = kind == 1 ? Move::Kind::Wand : Move::Kind::Piece;
      move.x = (*flat)[i + 1];
      move.y = (*flat)[i + 2];
      std::copy_n(flat->begin() + static_cast<std::ptrdiff_t>(i + 3), 4, move.cells.begin());
      replay->moves.push_back(move);
    }
    return replay;
  } catch (const NrbfError&) {
    return nullptr;
  }
}

}  // namespace Quillmoor::Ripened
