// Localization, with the figures to watch (medians of the repetitions):
//   BM_ReadPhraseTable   reading the built-in phrase table, done once at start   target < 5 ms
//   BM_LanguageChange    a language change refreshing 120 labels, a third of them
//                        hidden and a quarter in capitals                        target < 2 ms
//   BM_Get               one phrase lookup, for comparison
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "ui/LanguageManager.h"
#include "ui/PhraseTable.h"
#include "ui/TextI18N.h"

namespace {

using engine::SystemLanguage;
using Quillmoor::Ripened::LanguageManager;
using Quillmoor::Ripened::PhraseTable;
using Quillmoor::Ripened::TextI18N;

void BM_ReadPhraseTable(benchmark::State& state) {
  for (auto _ : state) {
    PhraseTable table(PhraseTable::builtInText());
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_ReadPhraseTable)->Unit(benchmark::kMillisecond);

void BM_LanguageChange(benchmark::State& state) {
  engine::World world;
  engine::World::Scope scope(world);
  LanguageManager& manager = LanguageManager::Instance();
  const char* keys[] = {"Settings", "LevelNotification01", "AdsNotification", "GreatWord", "TotalCoins", "NoThank"};
  for (int i = 0; i < 120; ++i) {
    engine::GameObject* object = nullptr;
    {
      engine::World::Batch batch(world);  // the label wakes once its fields are set
      object = &world.CreateObject("Label" + std::to_string(i));
      auto& label = object->AddComponent<TextI18N>(keys[i % 6]);
      label.random = i % 6 == 3;
      label.caps = i % 4 == 0;
    }
    if (i % 3 == 0) object->SetActive(false);
  }
  bool greek = false;
  for (auto _ : state) {
    greek = !greek;
    manager.LoadLanguage(greek ? SystemLanguage::Greek : SystemLanguage::French);
  }
}
BENCHMARK(BM_LanguageChange)->Unit(benchmark::kMicrosecond);

void BM_Get(benchmark::State& state) {
  LanguageManager& manager = LanguageManager::Instance();
  manager.LoadLanguage(SystemLanguage::Portuguese);
  for (auto _ : state) benchmark::DoNotOptimize(manager.Get("MagicWandNotification01"));
}
BENCHMARK(BM_Get);

}  // namespace
