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
#include "model/DailyRecord.h"
#include "model/GameInProgress.h"
#include "model/GameModel.h"
#include "model/StoredGame.h"
#include "model/GameState.h"
#include "model/GameStats.h"
#include "model/PlayerStatistics.h"
#include "model/ReplayRecord.h"
#include "platform/BuildSettings.h"

namespace ripen::app {

namespace {

using Quillmoor::Ripened::Base64;
using Quillmoor::Ripened::DESEncryption;
using Quillmoor::Ripened::NrbfDump;
using Quillmoor::Ripened::NrbfReader;
using Quillmoor::Ripened::NrbfValue;
using Quillmoor::Ripened::SecurePlayerPrefs;

// getline drops each newline and the loop puts it back, so the last line ends in one even if the
// text did not: "a\nb" with two spaces gives "  a\n  b\n". Empty text stays empty.
std::string indented(const std::string& text, const std::string& indent) {
  std::istringstream lines(text);
  std::string out;
  for (std::string line; std::getline(lines, line);) out += indent + line + "\n";
  return out;
}

std::string unreadable(std::string_view key, const std::string& why) {
  return std::string(key) + ": unreadable (" + why + ")\n";
}

// What a usable record shows instead of its dump: lines indented by two spaces.
using Summary = std::function<std::string(const Quillmoor::Ripened::NrbfObjectPtr&)>;
// A text record "DIGEST VALUE" that amends the stored game record: what VALUE says ("2 quarter
// turns ..."), or nullopt when it is not what the record holds.
struct Amendment {
  std::string what;  // "a turn of the piece"
  std::function<std::optional<std::string>(std::string_view)> meaning;
};

struct KnownRecord {
  std::string key;
  std::string password;
  std::string expectedClass;
  StoreInspector::Usable usable;
  Summary summary;
  std::optional<Amendment> amendment;
};

std::string plural(std::size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "seed 7, 2026-05-14, 4 turns, score 3" (a game that is not a daily one has no date).
std::string replayLine(const Quillmoor::Ripened::GameReplay& replay) {
  const std::string day = replay.day.empty() ? "no date (not a daily game)" : NrbfDump::escaped(replay.day);
  return "seed " + std::to_string(replay.seed) + ", " + day + ", " + plural(replay.moves.size(), "turn", "turns") +
         ", score " + std::to_string(replay.score);
}

// The kept games without their turns: how many, the best, then each from the newest.
std::string replaySummary(const Quillmoor::Ripened::NrbfObjectPtr& object) {
  using Quillmoor::Ripened::ReplayRecord;
  const std::shared_ptr<ReplayRecord> record = ReplayRecord::fromNrbf(object);
  const std::string kept = record->last.empty()
                               ? std::string("no game kept yet")
                               : plural(record->last.size(), "game", "games") + " kept (the last " +
                                     std::to_string(ReplayRecord::KEPT) + " at most), newest first";
  std::string out = "  " + ReplayRecord::nrbfClass()->name + ": " + kept + "\n";
  out += "  best: " + (record->best ? replayLine(*record->best) : std::string("none")) + "\n";
  for (std::size_t i = 0; i < record->last.size(); ++i) {
    out += "  " + std::to_string(i + 1) + ": " + replayLine(*record->last[i]) + "\n";
  }
  return out;
}

// The encrypted records this build stores: the fixed ones, then the moves of the stored game
// as far as they go.
std::vector<KnownRecord> knownRecords() {
  using Quillmoor::Ripened::DailyRecord;
  using Quillmoor::Ripened::GameInProgress;
  using Quillmoor::Ripened::GameSettings;
  using Quillmoor::Ripened::GameState;
  using Quillmoor::Ripened::GameStats;
  using Quillmoor::Ripened::NrbfObjectPtr;
  using Quillmoor::Ripened::ReplayRecord;
  using Quillmoor::Ripened::StoredGame;
  const std::string statePassword = platform::BuildSettings::statePassword();
  std::vector<KnownRecord> known = {
      {Quillmoor::Ripened::SettingsStore::KEY, platform::BuildSettings::settingsPassword(), GameSettings::nrbfClass()->name, {}, {}, {}},
      {Quillmoor::Ripened::GameModel::STATE_KEY, statePassword, GameState::nrbfClass()->name, {}, {}, {}},
      {Quillmoor::Ripened::GameModel::STATS_KEY, statePassword, GameStats::nrbfClass()->name, {}, {}, {}},
      {Quillmoor::Ripened::GameModel::GAME_KEY, statePassword, GameInProgress::nrbfClass()->name,
       [](const NrbfObjectPtr& game) { return GameInProgress::fromNrbf(game) != nullptr; }, {}, {}}};
  for (std::size_t i = 0; SecurePlayerPrefs::HasKey(StoredGame::moveKey(i)); ++i) {
    known.push_back({StoredGame::moveKey(i), statePassword, Quillmoor::Ripened::GameMove::nrbfClass()->name, {}, {}, {}});
  }
  known.push_back({StoredGame::TURN_KEY, statePassword, {}, {}, {},
                   Amendment{"a turn of the piece", [](std::string_view text) -> std::optional<std::string> {
                               const auto turns = StoredGame::turnsOf(text);
                               if (!turns) return std::nullopt;
                               return plural(static_cast<std::size_t>(*turns), "quarter turn", "quarter turns") +
                                      " of the piece since it was dealt";
                             }}});
  known.push_back({StoredGame::TAKE_BACK_KEY, statePassword, {}, {}, {},
                   Amendment{"a number of moves", [](std::string_view text) -> std::optional<std::string> {
                               const auto moves = StoredGame::takeBackOf(text);
                               if (!moves) return std::nullopt;
                               return plural(*moves, "move", "moves") + " at the last take-back";
                             }}});
  known.push_back({Quillmoor::Ripened::GameModel::LIFETIME_KEY, statePassword,
                   Quillmoor::Ripened::PlayerStatistics::nrbfClass()->name, [](const NrbfObjectPtr& figures) {
                     return Quillmoor::Ripened::PlayerStatistics::fromNrbf(figures) != nullptr;
                   }, {}, {}});
  known.push_back({ReplayRecord::KEY, statePassword, ReplayRecord::nrbfClass()->name,
                   [](const NrbfObjectPtr& record) { return ReplayRecord::fromNrbf(record) != nullptr; }, replaySummary, {}});
  known.push_back({DailyRecord::KEY, statePassword, DailyRecord::nrbfClass()->name,
                   [](const NrbfObjectPtr& record) { return DailyRecord::fromNrbf(record) != nullptr; }, {}, {}});
  return known;
}

// A stored text record that amends the game record, under `label`: what it says and whether
// the game takes it for the stored game record, passes it over or reads it as absent.
std::string describeAmendment(std::string_view label, const std::string& stored, std::string_view password,
                              const Amendment& amendment) {
  std::string text;
  if (!DESEncryption().TryDecrypt(stored, password, text)) return unreadable(label, "wrong password or damaged");
  if (text.empty()) return std::string(label) + ": empty (the game reads it as absent)\n";
  const std::size_t space = text.find(' ');
  const std::optional<std::string> meaning =
      space == std::string::npos ? std::nullopt : amendment.meaning(std::string_view(text).substr(space + 1));
  const std::string shown = meaning ? *meaning : "\"" + NrbfDump::escaped(text) + "\"";
  if (space != std::string::npos) {
    const std::string gameDigest = SecurePlayerPrefs::storedDigest(Quillmoor::Ripened::GameModel::GAME_KEY);
    if (gameDigest.empty()) return std::string(label) + ": " + shown + " (no game record is stored: the game passes it over)\n";
    if (text.compare(0, space, gameDigest) != 0) {
      return std::string(label) + ": " + shown + " (written for another game record: the game passes it over)\n";
    }
  }
  if (!meaning) return std::string(label) + ": " + shown + " (not " + amendment.what + ": the game reads it as absent)\n";
  return std::string(label) + ": " + shown + " (for the stored game record)\n";
}

// A stored value's description under `label`: its dump (or its summary), or why it cannot be read.
std::string describeStored(std::string_view label, const std::string& stored, const KnownRecord& known) {
  if (known.amendment) return describeAmendment(label, stored, known.password, *known.amendment);
  std::string text;
  if (!DESEncryption().TryDecrypt(stored, known.password, text)) return unreadable(label, "wrong password or damaged");
  if (text.empty()) return std::string(label) + ": empty (the game reads it as absent)\n";
  const std::optional<std::vector<std::uint8_t>> bytes = Base64::decode(text);
  if (!bytes) return unreadable(label, "decrypted, but not Base64");
  std::string error;
  const std::optional<NrbfValue> record = NrbfReader::read(*bytes, Quillmoor::Ripened::NrbfRegistry::global(), &error);
  if (!record) return unreadable(label, "decrypted, but not a readable record: " + NrbfDump::escaped(error));
  const auto object = Quillmoor::Ripened::asObject(*record);
  const bool expected = object && object->is(known.expectedClass);
  const bool usable = expected && (!known.usable || known.usable(object));
  if (usable && known.summary) return std::string(label) + ":\n" + known.summary(object);
  std::string out = std::string(label) + ":\n" + indented(NrbfDump::toText(*record), "  ");
  if (!expected) {
    out += "  (not a " + known.expectedClass + ": the game reads it as absent)\n";
  } else if (!usable) {
    out += "  (it does not add up: the game reads it as absent; the log says why)\n";
  }
  return out;
}

std::string describeKnown(const KnownRecord& record) {
  const std::string storedKey = SecurePlayerPrefs::GenerateMD5(record.key);
  if (!engine::PlayerPrefs::HasKey(storedKey)) {
    const auto problem = engine::PlayerPrefs::Problem();
    const bool damaged = problem && problem->cause() == engine::StoreFailure::Cause::Damaged;
    return record.key + (damaged ? ": absent, or on a damaged page\n" : ": absent\n");
  }
  return describeStored(record.key, engine::PlayerPrefs::GetString(storedKey), record);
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
  return describeKnown({std::string(key), std::string(password), std::string(expectedClass), usable, {}, {}});
}

std::string StoreInspector::describeAll() {
  std::string out;
  for (const KnownRecord& record : knownRecords()) out += describeKnown(record);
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
    out += record != known.end() ? describeStored(label, entry.value, *record) : label + ": not a record this build knows\n";
    out += storedText(entry);
  }
  return out;
}

}  // namespace ripen::app
