#include "app/inspect/StoreInspector.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "app/inspect/AchievementInspector.h"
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
#include "model/PlayerStatistics.h"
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

struct KnownRecord {
  std::string key;
  std::string password;
  std::string expectedClass;
  StoreInspector::Usable usable;
};

// The encrypted records this build stores: the fixed ones, then the moves of the stored game
// as far as they go.
std::vector<KnownRecord> knownRecords() {
  using Quillmoor::Ripened::GameInProgress;
  using Quillmoor::Ripened::GameSettings;
  using Quillmoor::Ripened::GameState;
  using Quillmoor::Ripened::GameStats;
  using Quillmoor::Ripened::StoredGame;
  const std::string statePassword = platform::BuildSettings::statePassword();
  std::vector<KnownRecord> known = {
      {Quillmoor::Ripened::SettingsStore::KEY, platform::BuildSettings::settingsPassword(), GameSettings::nrbfClass()->name, {}},
      {Quillmoor::Ripened::GameModel::STATE_KEY, statePassword, GameState::nrbfClass()->name, {}},
      {Quillmoor::Ripened::GameModel::STATS_KEY, statePassword, GameStats::nrbfClass()->name, {}},
      {Quillmoor::Ripened::GameModel::GAME_KEY, statePassword, GameInProgress::nrbfClass()->name,
       [](const Quillmoor::Ripened::NrbfObjectPtr& game) { return GameInProgress::fromNrbf(game) != nullptr; }}};
  for (std::size_t i = 0; SecurePlayerPrefs::HasKey(StoredGame::moveKey(i)); ++i) {
    known.push_back({StoredGame::moveKey(i), statePassword, Quillmoor::Ripened::GameMove::nrbfClass()->name, {}});
  }
  known.push_back({Quillmoor::Ripened::GameModel::LIFETIME_KEY, statePassword,
                   Quillmoor::Ripened::PlayerStatistics::nrbfClass()->name, [](const Quillmoor::Ripened::NrbfObjectPtr& figures) {
                     return Quillmoor::Ripened::PlayerStatistics::fromNrbf(figures) != nullptr;
                   }});
  return known;
}

// A stored value's description under `label`: its dump, or why it cannot be read.
std::string describeStored(std::string_view label, const std::string& stored, std::string_view password,
                           std::string_view expectedClass, const StoreInspector::Usable& usable) {
  std::string text;
  if (!DESEncryption().TryDecrypt(stored, password, text)) return unreadable(label, "wrong password or damaged");
  if (text.empty()) return std::string(label) + ": empty (the game reads it as absent)\n";
  const std::optional<std::vector<std::uint8_t>> bytes = Base64::decode(text);
  if (!bytes) return unreadable(label, "decrypted, but not Base64");
  std::string error;
  const std::optional<NrbfValue> record = NrbfReader::read(*bytes, Quillmoor::Ripened::NrbfRegistry::global(), &error);
  if (!record) return unreadable(label, "decrypted, but not a readable record: " + NrbfDump::escaped(error));
  std::string out = std::string(label) + ":\n" + indented(NrbfDump::toText(*record), "  ");
  const auto object = Quillmoor::Ripened::asObject(*record);
  if (!object || !object->is(expectedClass)) {
    out += "  (not a " + std::string(expectedClass) + ": the game reads it as absent)\n";
  } else if (usable && !usable(object)) {
    out += "  (it does not add up: the game reads it as absent; the log says why)\n";
  }
  return out;
}

// ", kept 2026-12-24T11:40:00Z (why)", as the table of values kept aside holds it.
std::string keptWhenAndWhy(const engine::PreferenceStore::KeptValue& entry) {
  return ", kept " + NrbfDump::escaped(entry.keptAt) + " (" + NrbfDump::escaped(entry.reason) + ")";
}

std::string storedText(const engine::PreferenceStore::KeptValue& entry) {
  return "  stored text: " + NrbfDump::escaped(entry.value) + "\n";
}

}  // namespace

std::string StoreInspector::describe(std::string_view key, std::string_view password, std::string_view expectedClass,
                                     const Usable& usable) {
  const std::string storedKey = SecurePlayerPrefs::GenerateMD5(key);
  if (!engine::PlayerPrefs::HasKey(storedKey)) {
    const auto problem = engine::PlayerPrefs::Problem();
    const bool damaged = problem && problem->cause() == engine::StoreFailure::Cause::Damaged;
    return std::string(key) + (damaged ? ": absent, or on a damaged page\n" : ": absent\n");
  }
  return describeStored(key, engine::PlayerPrefs::GetString(storedKey), password, expectedClass, usable);
}

std::string StoreInspector::describeAll() {
  std::string out;
  for (const KnownRecord& record : knownRecords()) {
    out += describe(record.key, record.password, record.expectedClass, record.usable);
  }
  return out + AchievementInspector::describeAll();
}

std::string StoreInspector::describeKept(const std::vector<engine::PreferenceStore::KeptValue>& kept) {
  if (kept.empty()) return "kept aside: nothing\n";
  const std::vector<KnownRecord> known = knownRecords();
  std::string out = "kept aside (stored values that could not be read, before fresh ones replaced them):\n";
  for (const auto& entry : kept) {
    if (AchievementInspector::trackOfKey(entry.key)) {
      out += AchievementInspector::describe(entry.key + keptWhenAndWhy(entry), entry.value);
      out += storedText(entry);
      continue;
    }
    const auto record = std::find_if(known.begin(), known.end(), [&](const KnownRecord& candidate) {
      return SecurePlayerPrefs::GenerateMD5(candidate.key) == entry.key;
    });
    const std::string label =
        (record != known.end() ? std::string(record->key) : NrbfDump::escaped(entry.key)) + keptWhenAndWhy(entry);
    out += record != known.end() ? describeStored(label, entry.value, record->password, record->expectedClass, record->usable)
                                 : label + ": not a record this build knows\n";
    out += storedText(entry);
  }
  return out;
}

}  // namespace ripen::app
