#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "model/GameInProgress.h"

namespace Quillmoor::Ripened {

// The game in progress in the preference store, encrypted with the progress password: the
// GameInProgress under GameModel::GAME_KEY and each of its moves as a GameMove record of its
// own under MOVE_KEY_PREFIX followed by the move's index from 0 ("_currentGameMove0", ...). A
// move is written once, in the commit of the first store after it was made, so a store costs
// the same however long the game has lasted.
class StoredGame {
 public:
  static constexpr const char* MOVE_KEY_PREFIX = "_currentGameMove";
  static std::string moveKey(std::size_t index);

  // Stores the moves of game.stats from index `storedMoves` on, then the game (whose
  // moveCount must be the number of its moves), in the next commit. `storedMoves` then counts
  // every move.
  static void stage(const GameInProgress& game, std::size_t& storedMoves);
  // The stored game with its moves; null when none is stored, and null with a log line that
  // says why when it cannot go on (see GameInProgress::fromNrbf), when a move is missing or
  // unreadable, or when the statistics disagree with the moves. What cannot be used is kept
  // aside by the store before a new game replaces it.
  static std::shared_ptr<GameInProgress> load();
  // Drops the game and every move record from the next commit; false when no game is stored.
  static bool forget();
};

}  // namespace Quillmoor::Ripened
