#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/GameInProgress.h"

namespace Quillmoor::Ripened {

// The game in progress in the preference store, encrypted with the progress password: the
// GameInProgress under GameModel::GAME_KEY and each of its moves as a GameMove record of its
// own under MOVE_KEY_PREFIX followed by the move's index from 0 ("_currentGameMove0", ...). A
// move is written once, in the commit of the first store after it was made, so a store costs
// the same however long the game has lasted.
//
// A turn of the piece alone does not write the game again: TURN_KEY keeps the piece's quarter
// turns since it was dealt, as the text "DIGEST TURNS", where DIGEST is the
// SecurePlayerPrefs::storedDigest of the game record it amends. Any later write of the game
// record, by this build or another, gives that record another digest, so a turn record read
// with a game record it was not written for is passed over.
//
// A game with take-backs keeps TAKE_BACK_KEY beside it, "DIGEST MOVES" in the same way: MOVES
// is the game's number of moves at its last take-back. Written again with every game record of
// such a game, it is passed over with any game record it was not written for (a game written or
// started by a build without take-backs).
class StoredGame {
 public:
  static constexpr const char* MOVE_KEY_PREFIX = "_currentGameMove";
  static constexpr const char* TURN_KEY = "_currentGameTurn";
  static constexpr const char* TAKE_BACK_KEY = "_currentGameTakeBack";
  static std::string moveKey(std::size_t index);

  // Stores the moves of game.stats from index `storedMoves` on, then the game (whose
  // moveCount must be the number of its moves), in the next commit. `storedMoves` then counts
  // every move; stored moves past them (taken back) are dropped.
  static void stage(const GameInProgress& game, std::size_t& storedMoves);
  // Stores, in the next commit, that the game record just staged belongs to a game whose last
  // take-back left it with `moves` moves.
  static void stageTakeBack(std::size_t moves);
  // The moves of the stored game at its last take-back; nullopt for a game without one (or a
  // take-back record written for another game record).
  static std::optional<std::size_t> storedTakeBack();
  // What the text after the digest of a turn record says: quarter turns 0 to 3 (one digit);
  // nullopt for any other text.
  static std::optional<std::int32_t> turnsOf(std::string_view text);
  // What the text after the digest of a take-back record says: a number of moves in decimal;
  // nullopt for any other text.
  static std::optional<std::size_t> takeBackOf(std::string_view text);
  // Stores, in the next commit, that the piece to place of the stored game now lies turned
  // `quarterTurns` (0 to 3) since it was dealt, everything else as stored.
  static void stageTurn(std::int32_t quarterTurns);
  // The stored game with its moves, its piece as the turn record for it has it; null when
  // none is stored, and null with a log line that says why when it cannot go on (see
  // GameInProgress::fromNrbf), when a move is missing or unreadable, or when the statistics
  // disagree with the moves. What cannot be used is kept aside by the store before a new game
  // replaces it.
  static std::shared_ptr<GameInProgress> load();
  // Drops the game, every move record, the turn record and the take-back record from the next
  // commit; false when no game is stored.
  static bool forget();
};

}  // namespace Quillmoor::Ripened
