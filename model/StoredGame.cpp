#include "model/StoredGame.h"

#include <algorithm>
#include <charconv>
#include <optional>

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

// The text after the digest of a record written for the stored game record ("DIGEST TEXT");
// nullopt when there is none, or it was written for another game record (an unreadable one
// is kept aside by the store).
std::optional<std::string> amendmentOfStoredGame(const char* key, const char* what) {
  if (!SecurePlayerPrefs::HasKey(key)) return std::nullopt;
  const std::string text = SecurePlayerPrefs::GetString(key, platform::BuildSettings::statePassword());
  if (text.empty()) return std::nullopt;  // kept aside when it does not decrypt
  const std::size_t space = text.find(' ');
  if (space == std::string::npos) return std::string();
  if (text.compare(0, space, SecurePlayerPrefs::storedDigest(GameModel::GAME_KEY)) != 0) {
    engine::Debug::Log(std::string("StoredGame: the stored ") + what + " was written for another game record; it is passed over");
    return std::nullopt;
  }
  return text.substr(space + 1);
}

void stageAmendment(const char* key, const std::string& text) {
  SecurePlayerPrefs::SetString(key, SecurePlayerPrefs::storedDigest(GameModel::GAME_KEY) + " " + text,
                               platform::BuildSettings::statePassword());
}

// The quarter turns of the turn record written for the stored game record; nullopt when there
// is none for it.
std::optional<std::int32_t> storedTurn() {
  const std::optional<std::string> turns = amendmentOfStoredGame(StoredGame::TURN_KEY, "turn of the piece");
  if (!turns) return std::nullopt;
  const std::optional<std::int32_t> value = StoredGame::turnsOf(*turns);
  if (!value) SecurePlayerPrefs::keepAside(StoredGame::TURN_KEY, "not a turn of the piece");
  return value;
}

// The piece as the stored turn record has it, turned on from the way the game record has it.
void applyStoredTurn(GameInProgress& game) {
  const std::optional<std::int32_t> turns = storedTurn();
  if (!turns) return;
  for (std::int32_t i = game.nextBoardQuarterTurns; i % GameModel::QUARTER_TURNS != *turns; ++i) game.nextBoard->rotateBoard();
  game.nextBoardQuarterTurns = *turns;
}

}  // namespace

std::string StoredGame::moveKey(std::size_t index) { return MOVE_KEY_PREFIX + std::to_string(index); }

void StoredGame::stage(const GameInProgress& game, std::size_t& storedMoves) {
  const std::string password = platform::BuildSettings::statePassword();
  const std::vector<MovePtr>& moves = game.stats->moves;
  for (std::size_t taken = moves.size(); taken < storedMoves && SecurePlayerPrefs::HasKey(moveKey(taken)); ++taken) {
    SecurePlayerPrefs::DeleteKey(moveKey(taken));
  }
  storedMoves = std::min(storedMoves, moves.size());
  for (; storedMoves < moves.size(); ++storedMoves) {
    PiecesToNrbf pieces;
    SecurePlayerPrefs::SetObject(moveKey(storedMoves), moves[storedMoves]->toNrbf(pieces), password);
  }
  SecurePlayerPrefs::SetObject(GameModel::GAME_KEY, game.toNrbf(), password);
}

void StoredGame::stageTurn(std::int32_t quarterTurns) { stageAmendment(TURN_KEY, std::to_string(quarterTurns)); }

void StoredGame::stageTakeBack(std::size_t moves) { stageAmendment(TAKE_BACK_KEY, std::to_string(moves)); }

std::optional<std::size_t> StoredGame::storedTakeBack() {
  const std::optional<std::string> moves = amendmentOfStoredGame(TAKE_BACK_KEY, "take-back");
  if (!moves) return std::nullopt;
  const std::optional<std::size_t> value = takeBackOf(*moves);
  if (!value) SecurePlayerPrefs::keepAside(TAKE_BACK_KEY, "not a number of moves");
  return value;
}

std::optional<std::int32_t> StoredGame::turnsOf(std::string_view text) {
  if (text.size() != 1 || text[0] < '0' || text[0] >= '0' + GameModel::QUARTER_TURNS) return std::nullopt;
  return text[0] - '0';
}

std::optional<std::size_t> StoredGame::takeBackOf(std::string_view text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::shared_ptr<GameInProgress> StoredGame::load() {
  if (!SecurePlayerPrefs::HasKey(GameModel::GAME_KEY)) return nullptr;
  auto game = SecurePlayerPrefs::GetObject<GameInProgress>(GameModel::GAME_KEY, platform::BuildSettings::statePassword());
  if (!game) return nullptr;
  try {
    for (std::int32_t i = 0; i < game->moveCount; ++i) game->stats->moves.push_back(readMove(static_cast<std::size_t>(i)));
    GameInProgress::checkStatistics(*game->stats);
    applyStoredTurn(*game);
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
  for (const char* amendment : {TURN_KEY, TAKE_BACK_KEY}) {
    if (SecurePlayerPrefs::HasKey(amendment)) SecurePlayerPrefs::DeleteKey(amendment);
  }
  for (std::size_t i = 0; SecurePlayerPrefs::HasKey(moveKey(i)); ++i) SecurePlayerPrefs::DeleteKey(moveKey(i));
  return true;
}

}  // namespace Quillmoor::Ripened
