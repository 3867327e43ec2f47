// The cost of storing an encrypted value: set plus Save of about 2 KB through the encrypted
// preferences, on the SQLite file and on a throw-away store, and a settings record round trip.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/GameSettings.h"
#include "foundation/SecurePlayerPrefs.h"
#include "foundation/SettingsStore.h"
#include "platform/BuildSettings.h"
#include "tests/support/TempFolder.h"

namespace {

using Quillmoor::Ripened::SecurePlayerPrefs;

void setAndSave(benchmark::State& state, engine::PreferenceStore& store) {
  engine::PlayerPrefs::Scope bind(store);
  const std::string password = platform::BuildSettings::statePassword();
  const std::string value(2048, 'v');
  for (auto _ : state) {
    SecurePlayerPrefs::SetString("_currentState", value, password);
    benchmark::DoNotOptimize(SecurePlayerPrefs::Save());
  }
}

void BM_EncryptedSetAndSaveToFile(benchmark::State& state) {
  const TempFolder folder;
  auto store = engine::PreferenceStore::open(folder / "ripen.db");
  setAndSave(state, *store);
}
BENCHMARK(BM_EncryptedSetAndSaveToFile);

void BM_EncryptedSetAndSaveInMemory(benchmark::State& state) {
  auto store = engine::PreferenceStore::inMemory();
  setAndSave(state, *store);
}
BENCHMARK(BM_EncryptedSetAndSaveInMemory);

void BM_SettingsSaveAndLoad(benchmark::State& state) {
  auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope bind(*store);
  const auto settings = Quillmoor::Ripened::SettingsStore::load(engine::SystemLanguage::German);
  for (auto _ : state) {
    Quillmoor::Ripened::SettingsStore::save(*settings);
    benchmark::DoNotOptimize(Quillmoor::Ripened::SettingsStore::load(engine::SystemLanguage::German));
  }
}
BENCHMARK(BM_SettingsSaveAndLoad);

}  // namespace
