#include "app/inspect/AchievementInspector.h"

#include <charconv>

#include "achievements/DAchievementCatalogue.h"
#include "achievements/DAchievementField.h"
#include "achievements/DAchievementStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/NrbfDump.h"

namespace ripen::app {

namespace {

using Quillmoor::Ripened::DAchievement;
using Quillmoor::Ripened::DAchievementCatalogue;
using Quillmoor::Ripened::DAchievementCondition;
using Quillmoor::Ripened::DAchievementPropertyOperator;
using Quillmoor::Ripened::DAchievementStore;
using Quillmoor::Ripened::NrbfDump;

const char* operatorName(DAchievementPropertyOperator op) {
  switch (op) {
    case DAchievementPropertyOperator::GREATER: return ">";
    case DAchievementPropertyOperator::LESS: return "<";
    case DAchievementPropertyOperator::EQ: return "=";
    case DAchievementPropertyOperator::ADD: return "ADD";
    case DAchievementPropertyOperator::SET: return "SET";
  }
  // Reached by a value that has no case above; the text stays printable whatever the field holds.
  return "?";
}

const char* lifetimeName(Quillmoor::Ripened::DAchievementLifetime lifetime) {
  switch (lifetime) {
    case Quillmoor::Ripened::DAchievementLifetime::APPLICATION: return "APPLICATION";
    case Quillmoor::Ripened::DAchievementLifetime::SESSION: return "SESSION";
    case Quillmoor::Ripened::DAchievementLifetime::PLAY: return "PLAY";
  }
  return "?";
}

// "one 21 > 19 (from 0, APPLICATION)"
std::string condition(const DAchievementCondition& c) {
  return NrbfDump::escaped(c.prop) + " " + std::to_string(c.value) + " " + operatorName(c.operation) + " " +
         std::to_string(c.activationValue) + " (from " + std::to_string(c.initialValue) + ", " +
         lifetimeName(c.lifetime) + ")";
}

// "Dots lvl 1 \"Ripen 20 dots\" [ripen-ach-04] unlocked, not synced: one 21 > 19 (from 0, APPLICATION)"
std::string level(const DAchievement& a) {
  std::string line = NrbfDump::escaped(a.name) + " \"" + NrbfDump::escaped(a.description) + "\" [" +
                     (a.googlePlayID ? NrbfDump::escaped(*a.googlePlayID) : "no id") + "] " +
                     (a.isUnlocked ? "unlocked" : "locked") + (a.googlePlaySynced ? ", synced" : ", not synced");
  if (!a.isVisible) line += ", invisible";
  if (a.grade != 1 || a.order != 1) line += ", grade " + std::to_string(a.grade) + ", order " + std::to_string(a.order);
  line += ":";
  if (a.conditions.empty()) line += " no conditions";
  for (std::size_t i = 0; i < a.conditions.size(); ++i) line += (i ? "; " : " ") + condition(a.conditions[i]);
  return line;
}

}  // namespace

// Accepts a key only if it is exactly what DAchievementStore::key would write for a track in
// range.
std::optional<std::size_t> AchievementInspector::trackOfKey(std::string_view key) {
  const std::string_view prefix = DAchievementStore::KEY_PREFIX;
  if (key.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = key.substr(prefix.size());
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // from_chars stops at the first character that is no digit, so "4x" parses as 4 but leaves end
  // short of the text and is refused.
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  // Writing the index back catches other spellings of a number: "achievements04" parses to 4,
  // whose key is "achievements4". The range is tested first, so key is asked only about existing
  // tracks.
  if (index >= DAchievementCatalogue::kTrackCount || DAchievementStore::key(index) != key) return std::nullopt;
  return index;
}

std::string AchievementInspector::describe(std::string_view label, std::string_view text) {
  std::string why;
  const auto track = DAchievementStore::decode(text, why);
  if (text.empty()) return std::string(label) + ": empty\n";
  if (!track) return std::string(label) + ": unreadable (" + why + "; the game rebuilds the track from the catalogue)\n";
  std::string out = std::string(label) + ":\n";
  for (const auto& achievement : *track) out += "  " + level(*achievement) + "\n";
  return out;
}

// With no track key present a single line covers them all. Otherwise the heading says whether the
// store counts as stored, and every track is listed either way, so entries left beside an empty
// first one still show.
std::string AchievementInspector::describeAll() {
  const std::string first = DAchievementStore::key(0);
  const std::string last = DAchievementStore::key(DAchievementCatalogue::kTrackCount - 1);
  bool any = false;
  for (std::size_t i = 0; i < DAchievementCatalogue::kTrackCount; ++i) {
    any = any || engine::PlayerPrefs::HasKey(DAchievementStore::key(i));
  }
  if (!any) return "achievement tracks (" + first + " to " + last + "): absent\n";
  std::string out = DAchievementStore::isStored()
                        ? "achievement tracks: stored\n"
                        : "achievement tracks: not stored (" + first + " is empty: the game builds fresh ones)\n";
  for (std::size_t i = 0; i < DAchievementCatalogue::kTrackCount; ++i) {
    const std::string key = DAchievementStore::key(i);
    // HasKey is asked first to tell a missing entry, shown as absent, from one that is there with
    // empty text, shown as empty.
    out += engine::PlayerPrefs::HasKey(key) ? describe(key, engine::PlayerPrefs::GetString(key)) : key + ": absent\n";
  }
  return out;
}

}  // namespace ripen::app
