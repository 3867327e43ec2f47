/*
 * Keeps a running game in the preference store as one main record and one record per move. stage
 * adds the moves not yet stored and then rewrites the main record; load reads the main record
 * first, since its moveCount says how many moves to fetch. The main record decides whether a game
 * exists: without its key, load and forget stop at once.
 */
#include "model/StoredGame.h"

#include "engine/log/Debug.h"
#include "foundation/NrbfError.h"
#include "foundation/SecurePlayerPrefs.h"
#include "model/GameModel.h"
#include "platform/BuildSettings.h"

namespace Quillmoor::Ripened {

namespace {

MovePtr readMove(std::size_t index) {
  const std::string key = StoredGame::moveKey(index);
  if (!SecurePlayerPrefs::HasKey(key)) throw NrbfError("move " + std::to_string(index) + " is missing");
  // Called for its effect: the class is registered before the stored object is read.
  GameMove::nrbfClass();
  const NrbfObjectPtr object = asObject(SecurePlayerPrefs::GetObject(key, platform::BuildSettings::statePassword()));
  try {
    RecordsFromNrbf records;
    // A null move skips the handler and reaches the last throw, so its record is not kept aside.
    if (MovePtr move = GameMove::fromNrbf(object, records)) return move;
  } catch (const NrbfError& error) {
    SecurePlayerPrefs::keepAside(key, error.what());
    throw NrbfError("move " + std::to_string(index) + " cannot be read: " + error.what());
  }
  throw NrbfError("move " + std::to_string(index) + " cannot be read");
}

}  // namespace

std::string StoredGame::moveKey(std::size_t index) { return MOVE_KEY_PREFIX + std::to_string(index); }

void StoredGame::stage(const GameInProgress& game, std::size_t& storedMoves) {
  const std::string password = platform::BuildSettings::statePassword();
  const std::vector<MovePtr>& moves = game.stats->moves;
  // With storedMoves at 5 and 7 moves made, this writes the records 5 and 6 and leaves the counter
  // at 7.
  for (; storedMoves < moves.size(); ++storedMoves) {
    // A new converter for each move, because readMove also reads each record on its own.
    PiecesToNrbf pieces;
    SecurePlayerPrefs::SetObject(moveKey(storedMoves), moves[storedMoves]->toNrbf(pieces), password);
  }
  SecurePlayerPrefs::SetObject(GameModel::GAME_KEY, game.toNrbf(), password);
}

std::shared_ptr<GameInProgress> StoredGame::load() {
  if (!SecurePlayerPrefs::HasKey(GameModel::GAME_KEY)) return nullptr;
  auto game = SecurePlayerPrefs::GetObject<GameInProgress>(GameModel::GAME_KEY, platform::BuildSettings::statePassword());
  if (!game) return nullptr;
  try {
    for (std::int32_t i = 0; i < game->moveCount; ++i) game->stats->moves.push_back(readMove(static_cast<std::size_t>(i)));
    // Has to wait until every move is back in the list, as the figures are compared with the
    // moves.
    GameInProgress::checkStatistics(*game->stats);
    return game;
  } catch (const NrbfError& error) {
    engine::Debug::LogWarning(std::string("GameInProgress: the stored game cannot go on: ") + error.what());
    SecurePlayerPrefs::keepAside(GameModel::GAME_KEY, error.what());
    return nullptr;
  }
}

bool StoredGame::forget() {
  if (!SecurePlayerPrefs::HasKey(GameModel::GAME_KEY)) return false;
  SecurePlayerPrefs::DeleteKey(GameModel::GAME_KEY);
  // Moves are numbered from 0 without gaps, so the first absent key ends the walk.
  for (std::size_t i = 0; SecurePlayerPrefs::HasKey(moveKey(i)); ++i) SecurePlayerPrefs::DeleteKey(moveKey(i));
  return true;
}

}  // namespace Quillmoor::Ripened
