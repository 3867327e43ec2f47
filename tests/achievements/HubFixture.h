#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "achievements/DAchievementHub.h"
#include "achievements/DAchievementStore.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "tests/support/TempFolder.h"

// Records the name of every achievement announced as complete.
class CompletionListener : public Quillmoor::Common::Event::EventListener {
 public:
  void onAchievementComplete(Quillmoor::Ripened::DAchievementPtr achievement) { names.push_back(achievement->name); }
  const engine::HandlerTable& handlers() const override {
    static const engine::HandlerTable table =
        engine::HandlerTable::For<CompletionListener>().on("onAchievementComplete", &CompletionListener::onAchievementComplete);
    return table;
  }
  std::vector<std::string> names;
};

// A "Managers" object with the hub alone, in an engine of its own, on a preference store in a
// file of a temporary folder; `restart` starts the run again on the same file.
class HubFixture : public ::testing::Test {
 public:
  Quillmoor::Ripened::DAchievementHub& open() {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    engine::GameObject& managers = engine_->world().CreateObject("Managers");
    hub = &managers.AddComponent<Quillmoor::Ripened::DAchievementHub>();
    listener = CompletionListener{};
    Quillmoor::Common::Event::EventManager::StartListening(Quillmoor::Ripened::Events::ON_ACHIEVEMENT_COMPLETE, &listener);
    engine_->step(1.0f / 60);
    return *hub;
  }

  // A new run on the same file; what was not committed is gone.
  Quillmoor::Ripened::DAchievementHub& restart() {
    engine_.reset();
    prefs_.reset();
    store_ = engine::PreferenceStore::open(folder_ / "ripen.db");
    prefs_ = std::make_unique<engine::PlayerPrefs::Scope>(*store_);
    return open();
  }

  // What the file holds under `key`, as another process reads it.
  std::string committed(const std::string& key) const {
    std::optional<engine::StoreFailure> failure;
    const auto reader = engine::PreferenceStore::openReadOnly(folder_ / "ripen.db", failure);
    return reader ? reader->GetString(key) : "";
  }

  // The counter of the track's active (or last) level.
  int counter(std::size_t track) const {
    for (const auto& achievement : hub->achievementsTracks[track]) {
      if (!achievement->isUnlocked) return achievement->conditions[0].value;
    }
    return hub->achievementsTracks[track].back()->conditions[0].value;
  }
  int unlockedLevels(std::size_t track) const {
    int unlocked = 0;
    for (const auto& achievement : hub->achievementsTracks[track]) unlocked += achievement->isUnlocked ? 1 : 0;
    return unlocked;
  }

  TempFolder folder_;
  std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::open(folder_ / "ripen.db");
  std::unique_ptr<engine::PlayerPrefs::Scope> prefs_ = std::make_unique<engine::PlayerPrefs::Scope>(*store_);
  std::unique_ptr<engine::Engine> engine_;
  CompletionListener listener;
  Quillmoor::Ripened::DAchievementHub* hub = nullptr;
};
