/*
 * Brings remotely configured weights and thresholds to the code that draws reward multipliers, and
 * forwards analytics events. Awake() starts the dependency check, its answer starts the fetch on a
 * worker thread, and a later read on the main thread completes the work. The shared Startup
 * carries the handover: its status moves from DISABLED through ENABLED, FETCHING and FETCHED to
 * READY and decides which step may run. Reads by score and by key both pass through
 * CheckFetchingCompletion(), so callers need not poll. Event logging uses none of this state.
 */
#include "services/CtrlFirebase.h"

#include <array>
#include <limits>
#include <utility>

#include "engine/log/Debug.h"
#include "platform/PushMessaging.h"
#include "platform/RemoteConfig.h"

namespace Quillmoor::Ripened {

namespace {

using Status = CtrlFirebase::FirebaseConfigStatus;
using Keys = CtrlFirebase::FirebaseConfigParameters;

// Counted in bytes; it also limits the rejected configuration values that readNumber() logs.
constexpr std::size_t kMaxLoggedSender = 256;

// The registered defaults, in the order of the key table (the video price has none).
const std::array<std::pair<const char*, int>, 11> kDefaults{{
    {Keys::MULTIPLIER_LEVEL_0_VALUE_2, 35},
    {Keys::MULTIPLIER_LEVEL_0_VALUE_3, 35},
    {Keys::MULTIPLIER_LEVEL_0_VALUE_4, 30},
    {Keys::CHANGE_MULTIPLIERS_LEVEL_1, 500},
    {Keys::MULTIPLIER_LEVEL_1_VALUE_2, 25},
    {Keys::MULTIPLIER_LEVEL_1_VALUE_3, 25},
    {Keys::MULTIPLIER_LEVEL_1_VALUE_4, 50},
    {Keys::CHANGE_MULTIPLIERS_LEVEL_2, 1000},
    {Keys::MULTIPLIER_LEVEL_2_VALUE_2, 10},
    {Keys::MULTIPLIER_LEVEL_2_VALUE_3, 30},
    {Keys::MULTIPLIER_LEVEL_2_VALUE_4, 60},
}};

// Compares the characters, not the pointers, so a key from elsewhere with the same text matches. A
// key without a registered default, such as the video price, gives 0.
int defaultOf(const char* key) {
  for (const auto& [name, value] : kDefaults) {
    if (std::string_view(name) == key) return value;
  }
  return 0;
}

CtrlFirebase::Multipliers defaultBand(const char* weight2, const char* weight3, const char* weight4) {
  return {{2, defaultOf(weight2)}, {3, defaultOf(weight3)}, {4, defaultOf(weight4)}};
}

// A weight of 0 in the band counts as present and is kept; only a missing multiplier goes to the
// key's default.
int fallbackWeight(const CtrlFirebase::Multipliers& band, int multiplier, const char* key) {
  const auto found = band.find(multiplier);
  return found != band.end() ? found->second : defaultOf(key);
}

// A sender's name as one log line: control characters become '?', and it is cut short.
std::string printable(std::string_view text) {
  std::string line(text.substr(0, kMaxLoggedSender));
  for (char& c : line) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, pass the
    // `< 0x20` test and turn into '?'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return line;
}

}  // namespace

// The key names count bands from 0 and the members from 1, so the LEVEL_0 keys fill
// level1Multipliers: 35, 35 and 30 for the multipliers 2, 3 and 4. All tables and thresholds are
// set here, before the check starts, so a score can be looked up at once.
CtrlFirebase::CtrlFirebase()
    : level1Multipliers(defaultBand(Keys::MULTIPLIER_LEVEL_0_VALUE_2, Keys::MULTIPLIER_LEVEL_0_VALUE_3,
                                    Keys::MULTIPLIER_LEVEL_0_VALUE_4)),
      level2Multipliers(defaultBand(Keys::MULTIPLIER_LEVEL_1_VALUE_2, Keys::MULTIPLIER_LEVEL_1_VALUE_3,
                                    Keys::MULTIPLIER_LEVEL_1_VALUE_4)),
      level3Multipliers(defaultBand(Keys::MULTIPLIER_LEVEL_2_VALUE_2, Keys::MULTIPLIER_LEVEL_2_VALUE_3,
                                    Keys::MULTIPLIER_LEVEL_2_VALUE_4)),
      startup_(std::make_shared<Startup>()),
      threshold1_(defaultOf(Keys::CHANGE_MULTIPLIERS_LEVEL_1)),
      threshold2_(defaultOf(Keys::CHANGE_MULTIPLIERS_LEVEL_2)) {}

void CtrlFirebase::Awake() { EnableFirebase(); }

void CtrlFirebase::EnableFirebase() {
  // The callback captures the shared Startup and not `this`, so the answer may arrive after the
  // controller is gone.
  platform::AppServices::current().checkAndFixDependencies(
      [startup = startup_](platform::AppServices::DependencyStatus answer) { OnDependenciesChecked(*startup, answer); });
}

// Runs on the app services' worker thread.
void CtrlFirebase::OnDependenciesChecked(Startup& startup, platform::AppServices::DependencyStatus answer) {
  if (answer != platform::AppServices::DependencyStatus::Available) {
    engine::Debug::LogError("Could not resolve all Firebase dependencies: " +
                            std::string(platform::AppServices::name(answer)));
    // The status stays DISABLED, so CheckFetchingCompletion() keeps returning early and the
    // built-in values stay in use.
    return;
  }
  startup.status.store(Status::ENABLED, std::memory_order_release);
  InitMessaging();
  // The defaults are registered before the fetch starts, so they are in place whatever it brings.
  SetFirebaseDefaults();
  FetchConfiguration(startup);
}

void CtrlFirebase::InitMessaging() {
  platform::PushMessaging& messaging = platform::PushMessaging::current();
  // Only the arrival is logged; the token itself is left out of the log.
  messaging.setTokenReceivedHandler([](const std::string&) { engine::Debug::Log("Received a registration token"); });
  messaging.setMessageReceivedHandler(OnMessageReceived);
}

void CtrlFirebase::OnMessageReceived(const platform::PushMessage& message) {
  engine::Debug::Log("Received a new message from: " + printable(message.from));
}

void CtrlFirebase::SetFirebaseDefaults() {
  platform::RemoteConfig::Defaults defaults;
  for (const auto& [key, value] : kDefaults) defaults.emplace(key, value);
  platform::RemoteConfig::current().setDefaults(defaults);
}

void CtrlFirebase::FetchConfiguration(Startup& startup) {
  startup.fetchTask = platform::RemoteConfig::current().fetch();
  // This store must follow the write of fetchTask. A main thread that reads FETCHING with acquire
  // order is then sure to see the finished assignment, while the reverse order would let it read
  // the task during the write.
  startup.status.store(Status::FETCHING, std::memory_order_release);
}

CtrlFirebase::FirebaseConfigStatus CtrlFirebase::status() const {
  return startup_->status.load(std::memory_order_acquire);
}

void CtrlFirebase::CheckFetchingCompletion() {
  // The task may be touched only in FETCHING: before that the worker may still be writing it, and
  // afterwards the work is done.
  if (status() != Status::FETCHING) return;
  if (!startup_->fetchTask.isDone()) return;
  // Activation comes before InitMultipliers(), which would otherwise build the tables from values
  // that are not yet active.
  platform::RemoteConfig::current().activate();
  // The status leaves FETCHING before the tables are built, because building them reads values
  // through GetValue(), which calls this method again. With FETCHED the inner call returns at
  // once; with FETCHING it would recurse without end.
  startup_->status.store(Status::FETCHED, std::memory_order_release);
  InitMultipliers();
  startup_->status.store(Status::READY, std::memory_order_release);
}

void CtrlFirebase::InitMultipliers() {
  // The band's present values are passed as its fallback, so a bad remote weight leaves that one
  // entry as it was.
  level1Multipliers = readBand(Keys::MULTIPLIER_LEVEL_0_VALUE_2, Keys::MULTIPLIER_LEVEL_0_VALUE_3,
                               Keys::MULTIPLIER_LEVEL_0_VALUE_4, level1Multipliers);
  level2Multipliers = readBand(Keys::MULTIPLIER_LEVEL_1_VALUE_2, Keys::MULTIPLIER_LEVEL_1_VALUE_3,
                               Keys::MULTIPLIER_LEVEL_1_VALUE_4, level2Multipliers);
  level3Multipliers = readBand(Keys::MULTIPLIER_LEVEL_2_VALUE_2, Keys::MULTIPLIER_LEVEL_2_VALUE_3,
                               Keys::MULTIPLIER_LEVEL_2_VALUE_4, level3Multipliers);
  constexpr std::int64_t kLowestScore = std::numeric_limits<int>::min();
  // Thresholds may be negative, down to the smallest int, while weights start at 0. The two are
  // not compared: if the first is not below the second, the middle table is never chosen.
  threshold1_ = readNumber(Keys::CHANGE_MULTIPLIERS_LEVEL_1, kLowestScore, threshold1_);
  threshold2_ = readNumber(Keys::CHANGE_MULTIPLIERS_LEVEL_2, kLowestScore, threshold2_);
}

// Each weight falls back to the band's value for its multiplier, or to the key's registered
// default when the band has none. A band whose weights would add up past the largest int cannot
// be drawn from: it keeps those fallbacks.
CtrlFirebase::Multipliers CtrlFirebase::readBand(const char* weight2, const char* weight3, const char* weight4,
                                                 const Multipliers& fallback) {
  const Multipliers kept{{2, fallbackWeight(fallback, 2, weight2)},
                         {3, fallbackWeight(fallback, 3, weight3)},
                         {4, fallbackWeight(fallback, 4, weight4)}};
  Multipliers band{{2, readNumber(weight2, 0, kept.at(2))},
                   {3, readNumber(weight3, 0, kept.at(3))},
                   {4, readNumber(weight4, 0, kept.at(4))}};
  // Summed in 64 bits, since three int weights can exceed an int. Weights of 2000000000, 100000000
  // and 100000000 give 2200000000, so the band is refused as a whole although each weight is valid
  // alone.
  std::int64_t total = 0;
  for (const auto& [multiplier, weight] : band) total += weight;
  if (total <= std::numeric_limits<int>::max()) return band;
  engine::Debug::LogWarning(std::string("CtrlFirebase: the weights ") + weight2 + ", " + weight3 + " and " + weight4 +
                            " add up past 2147483647; the band keeps its defaults");
  return kept;
}

int CtrlFirebase::readNumber(const char* key, std::int64_t lowest, int fallback) {
  const platform::RemoteConfigValue value = GetValue(key);
  // The range is tested on the 64-bit value before the cast, so nothing is cut off. A value of -5
  // is refused for a weight, whose lowest is 0, but accepted for a threshold.
  if (value.isWholeNumber() && value.asLong() >= lowest && value.asLong() <= std::numeric_limits<int>::max()) {
    return static_cast<int>(value.asLong());
  }
  engine::Debug::LogWarning("CtrlFirebase: '" + std::string(key) + "' is not a whole number from " +
                            std::to_string(lowest) + " to 2147483647 (" + printable(value.asString()) +
                            "); it stays " + std::to_string(fallback));
  return fallback;
}

platform::RemoteConfigValue CtrlFirebase::GetValue(std::string_view key) {
  // The check comes before the lookup, so the first read after the fetch already returns an
  // activated value.
  CheckFetchingCompletion();
  return platform::RemoteConfig::current().getValue(key);
}

// Lower bounds are inclusive: with the defaults 499 gives the first table, 500 the second and 1000
// the third. Calling threshold1() first also completes a finished fetch before a table is picked.
// The returned reference sees new contents if the tables are rebuilt later.
const CtrlFirebase::Multipliers& CtrlFirebase::GetMultipliers(int score) {
  if (score < threshold1()) return level1Multipliers;
  if (score < threshold2()) return level2Multipliers;
  return level3Multipliers;
}

int CtrlFirebase::threshold1() {
  CheckFetchingCompletion();
  return threshold1_;
}

int CtrlFirebase::threshold2() {
  CheckFetchingCompletion();
  return threshold2_;
}

// These four readers share GetValue() and differ only in the conversion, so any of them can
// trigger the switch to the fetched values.
std::string CtrlFirebase::GetStringValue(std::string_view key) { return GetValue(key).asString(); }
std::int64_t CtrlFirebase::GetLongValue(std::string_view key) { return GetValue(key).asLong(); }
double CtrlFirebase::GetDoubleValue(std::string_view key) { return GetValue(key).asDouble(); }
bool CtrlFirebase::GetBoolValue(std::string_view key) { return GetValue(key).asBool(); }

void CtrlFirebase::LogEvent(std::string_view eventName) { platform::Analytics::current().logEvent(eventName); }

void CtrlFirebase::LogEvent(std::string_view eventName, const platform::Analytics::Parameters& parameters) {
  platform::Analytics::current().logEvent(eventName, parameters);
}

std::string_view CtrlFirebase::statusName(FirebaseConfigStatus status) {
  switch (status) {
    case Status::DISABLED: return "DISABLED";
    case Status::ENABLED: return "ENABLED";
    case Status::FETCHING: return "FETCHING";
    case Status::FETCHED: return "FETCHED";
    case Status::READY: return "READY";
  }
  // Reached only by a number outside the enumeration, which is given the name of the initial
  // state.
  return "DISABLED";
}

}  // namespace Quillmoor::Ripened
