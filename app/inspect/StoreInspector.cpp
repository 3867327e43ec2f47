#include "app/inspect/StoreInspector.h"

#include <optional>
#include <sstream>

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/Base64.h"
#include "foundation/DESEncryption.h"
#include "foundation/GameSettings.h"
#include "foundation/NrbfDump.h"
#include "foundation/NrbfObject.h"
#include "foundation/NrbfReader.h"
#include "foundation/SecurePlayerPrefs.h"
#include "foundation/SettingsStore.h"
#include "model/GameInProgress.h"
#include "model/GameModel.h"
#include "model/StoredGame.h"
#include "model/GameState.h"
#include "model/GameStats.h"
#include "platform/BuildSettings.h"

namespace ripen::app {

namespace {

using Quillmoor::Ripened::Base64;
using Quillmoor::Ripened::DESEncryption;
using Quillmoor::Ripened::NrbfDump;
using Quillmoor::Ripened::NrbfReader;
using Quillmoor::Ripened::NrbfValue;
using Quillmoor::Ripened::SecurePlayerPrefs;

std::string indented(const std::string& text, const std::string& indent) {
  std::istringstream lines(text);
  std::string out;
  for (std::string line; std::getline(lines, line);) out += indent + line + "\n";
  return out;
}

std::string unreadable(std::string_view key, const std::string& why) {
  return std::string(key) + ": unreadable (" + why + ")\n";
}

}  // namespace

std::string StoreInspector::describe(std::string_view key, std::string_view password, std::string_view expectedClass,
                                     const Usable& usable) {
  const std::string storedKey = SecurePlayerPrefs::GenerateMD5(key);
  if (!engine::PlayerPrefs::HasKey(storedKey)) return std::string(key) + ": absent\n";
  std::string text;
  if (!DESEncryption().TryDecrypt(engine::PlayerPrefs::GetString(storedKey), password, text)) {
    return unreadable(key, "wrong password or damaged");
  }
  if (text.empty()) return std::string(key) + ": empty (the game reads it as absent)\n";
  const std::optional<std::vector<std::uint8_t>> bytes = Base64::decode(text);
  if (!bytes) return unreadable(key, "decrypted, but not Base64");
  std::string error;
  const std::optional<NrbfValue> record = NrbfReader::read(*bytes, Quillmoor::Ripened::NrbfRegistry::global(), &error);
  if (!record) return unreadable(key, "decrypted, but not a readable record: " + error);
  std::string out = std::string(key) + ":\n" + indented(NrbfDump::toText(*record), "  ");
  const auto object = Quillmoor::Ripened::asObject(*record);
  if (!object || !object->is(expectedClass)) {
    out += "  (not a " + std::string(expectedClass) + ": the game reads it as absent)\n";
  } else if (usable && !usable(object)) {
    out += "  (it does not add up: the game reads it as absent; the log says why)\n";
  }
  return out;
}

std::string StoreInspector::describeAll() {
  using Quillmoor::Ripened::GameInProgress;
  using Quillmoor::Ripened::GameSettings;
  using Quillmoor::Ripened::GameState;
  using Quillmoor::Ripened::GameStats;
  const std::string statePassword = platform::BuildSettings::statePassword();
  return describe(Quillmoor::Ripened::SettingsStore::KEY, platform::BuildSettings::settingsPassword(),
                  GameSettings::nrbfClass()->name) +
         describe(Quillmoor::Ripened::GameModel::STATE_KEY, statePassword, GameState::nrbfClass()->name) +
         describe(Quillmoor::Ripened::GameModel::STATS_KEY, statePassword, GameStats::nrbfClass()->name) +
         describe(Quillmoor::Ripened::GameModel::GAME_KEY, statePassword, GameInProgress::nrbfClass()->name,
                  [](const Quillmoor::Ripened::NrbfObjectPtr& game) { return GameInProgress::fromNrbf(game) != nullptr; }) +
         describeStoredMoves(statePassword);
}

// The game's moves, from "_currentGameMove0" on as far as they go.
std::string StoreInspector::describeStoredMoves(std::string_view password) {
  using Quillmoor::Ripened::StoredGame;
  std::string out;
  for (std::size_t i = 0; SecurePlayerPrefs::HasKey(StoredGame::moveKey(i)); ++i) {
    out += describe(StoredGame::moveKey(i), password, Quillmoor::Ripened::GameMove::nrbfClass()->name);
  }
  return out;
}

}  // namespace ripen::app
