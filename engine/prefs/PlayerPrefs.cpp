/*
 * Forwards static calls to whichever PreferenceStore is bound at that moment. One atomic pointer
 * holds the binding; Use and Scope change it, and current reads it for each call, falling back to
 * a shared in-memory store when it is null.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "engine/log/Debug.h"

namespace engine {

namespace {

std::atomic<PreferenceStore*>& bound() {
  static std::atomic<PreferenceStore*> store{nullptr};
  return store;
}

PreferenceStore& fallback() {
  // The initializer runs once, on the first unbound call, even when threads race for it. The store
  // then lives until exit, so values set while unbound are still there in a later unbound phase.
  static const std::unique_ptr<PreferenceStore> store = [] {
    Debug::LogWarning("PlayerPrefs: no preference store is bound; preferences are kept in memory only");
    return PreferenceStore::inMemory();
  }();
  return *store;
}

}  // namespace

void PlayerPrefs::Use(PreferenceStore* store) { bound().store(store); }

PreferenceStore& PlayerPrefs::current() {
  // Loaded once, so that the null test and the use see the same pointer.
  PreferenceStore* store = bound().load();
  return store ? *store : fallback();
}

PlayerPrefs::Scope::Scope(PreferenceStore& store) : previous_(bound().exchange(&store)) {}

// Scopes must end in reverse order of their creation, or an older binding replaces a newer one.
PlayerPrefs::Scope::~Scope() { bound().store(previous_); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return current().GetString(key, defaultValue);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return current().GetInt(key, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { current().SetString(key, value); }
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { current().SetInt(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return current().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { current().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { current().DeleteAll(); }
void PlayerPrefs::KeepAside(std::string_view key, std::string_view reason) { current().KeepAside(key, reason); }
bool PlayerPrefs::Save() { return current().Save(); }
std::optional<StoreFailure> PlayerPrefs::Problem() { return current().problem(); }

std::string PlayerPrefs::WhyNotKept() {
  const std::optional<StoreFailure> problem = Problem();
  return problem ? problem->message() : std::string();
}

}  // namespace engine
