#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

// The preference store as the game calls it: class-level operations on the store bound with
// Use (the app binds the one in the data folder). With no store bound it uses a throw-away
// in-memory store and says so once in the log.
class PlayerPrefs {
 public:
  // Binds a store the caller keeps alive; null unbinds.
  static void Use(PreferenceStore* store);
  static PreferenceStore& current();

  // Binds a store for its lifetime and then restores the previous binding (tests).
  class Scope {
   public:
    explicit Scope(PreferenceStore& store);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    PreferenceStore* previous_;
  };

  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, std::int32_t value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void KeepAside(std::string_view key, std::string_view reason);
  static bool Save();
  // Why changes are not kept (PreferenceStore::problem).
  static std::optional<StoreFailure> Problem();
  // The problem's sentence; empty while changes are kept.
  static std::string WhyNotKept();
};

}  // namespace engine
