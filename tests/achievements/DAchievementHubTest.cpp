#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "achievements/DAchievementCatalogue.h"
#include "achievements/DAchievementHub.h"
#include "achievements/DAchievementStore.h"
#include "engine/log/Debug.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "model/GameMerge.h"
#include "tests/achievements/HubFixture.h"

namespace {

using Quillmoor::Common::Event::EventManager;
using Quillmoor::Ripened::DAchievementCatalogue;
using Quillmoor::Ripened::DAchievementPropertyOperator;
using Quillmoor::Ripened::DAchievementStore;
using Quillmoor::Ripened::Events;
using Quillmoor::Ripened::GameMerge;

// Positions in achievementsTracks, in catalogue order. Merges of value 1, 2 and 7 feed the tracks
// with the same index.
constexpr std::size_t kPieces = 0;
constexpr std::size_t kDots = 1;
constexpr std::size_t kLines = 2;
constexpr std::size_t kE = 7;
constexpr std::size_t kRotate = 8;
constexpr std::size_t kBin = 9;
constexpr std::size_t kWand = 10;

// The piece details stay empty: these tests depend only on the value and the count.
void merge(int value, int count) {
  EventManager::SendEvent(Events::ON_AFTER_MERGE, {std::make_shared<GameMerge>(value, count, std::vector<Quillmoor::Ripened::GameMergePieceDetail>{})});
}

using HubTest = HubFixture;

TEST_F(HubTest, AFreshInstallStoresAndCommitsAllElevenTracksOfTheCatalogue) {
  open();
  ASSERT_EQ(hub->achievementsTracks.size(), 11u);
  for (std::size_t i = 0; i < 11; ++i) {
    const std::string stored = committed("achievements" + std::to_string(i));
    std::string why;
    const auto track = DAchievementStore::decode(stored, why);
    ASSERT_TRUE(track) << "achievements" << i << ": " << why;
    ASSERT_EQ(track->size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(*(*track)[k], *DAchievementCatalogue::track(i)[k]);
  }
  EXPECT_EQ(committed("achievements11"), "") << "eleven tracks, no more";
}

TEST_F(HubTest, BusEventsAddToTheirCounters) {
  open();
  merge(1, 3);  // three dots
  merge(2, 4);
  merge(7, 3);  // an exploding group of E tiles
  merge(0, 5);  // outside 1 to 7: only "pieces"
  merge(8, 6);
  EventManager::SendEvent(Events::ON_PIECE_ROTATED, {Quillmoor::Ripened::BoardPtr{}});
  EventManager::SendEvent(Events::ON_PIECE_ROTATED, {Quillmoor::Ripened::BoardPtr{}});
  EventManager::SendEvent(Events::ON_NEXT_PIECE_CHANGED);
  EventManager::SendEvent(Events::ON_MAGIC_WAND_PLACED, {2, 3});
  // 3 + 4 + 3 + 5 + 6: each merge counts here whatever its value, and 21 stays below the 30
  // needed, so nothing unlocks.
  EXPECT_EQ(counter(kPieces), 21);
  EXPECT_EQ(counter(kE), 3);
  EXPECT_EQ(counter(kDots), 3);
  EXPECT_EQ(counter(kLines), 4);
  EXPECT_EQ(counter(kRotate), 2);
  EXPECT_EQ(counter(kBin), 1);
  EXPECT_EQ(counter(kWand), 1);
  EXPECT_TRUE(listener.names.empty());
}

// A level unlocks when its counter reaches the threshold, not one before.
TEST_F(HubTest, ALevelUnlocksExactlyAtItsThreshold) {
  struct Case {
    const char* prop;
    std::size_t track;
    int threshold;
    const char* name;
  };
  for (const Case& c : {Case{"pieces", kPieces, 30, "Ripener lvl 1"}, Case{"one", kDots, 20, "Dots lvl 1"},
                        Case{"rotate", kRotate, 20, "Rotate lvl 1"}, Case{"magicWand", kWand, 20, "Wand lvl 1"}}) {
    SCOPED_TRACE(c.prop);
    open();
    // open keeps the same preferences, so progress stored by the previous case would be loaded
    // again without this.
    hub->resetAchievements();
    listener.names.clear();
    for (int i = 1; i < c.threshold; ++i) hub->incVal(c.prop, 1);
    EXPECT_EQ(unlockedLevels(c.track), 0);
    EXPECT_TRUE(listener.names.empty());
    hub->incVal(c.prop, 1);
    EXPECT_EQ(unlockedLevels(c.track), 1);
    EXPECT_EQ(listener.names, std::vector<std::string>{c.name});
  }
}

TEST_F(HubTest, ABigJumpUnlocksOneLevelAndTheNextStartsAtTheCarriedValue) {
  open();
  hub->incVal("one", 18);
  hub->incVal("one", 84);  // 18 to 102: past the first (20) and the second (100) threshold
  EXPECT_EQ(listener.names, std::vector<std::string>{"Dots lvl 1"});
  EXPECT_EQ(unlockedLevels(kDots), 1);
  // The carried 102 already exceeds this level's limit of 99, but the level is tested only at the
  // next change: 102 + 3 = 105 unlocks it and is carried on.
  EXPECT_EQ(hub->achievementsTracks[kDots][1]->conditions[0].value, 102);
  hub->incVal("one", 3);
  EXPECT_EQ(listener.names, (std::vector<std::string>{"Dots lvl 1", "Dots lvl 2"}));
  EXPECT_EQ(hub->achievementsTracks[kDots][2]->conditions[0].value, 105);
}

// Only the tracks changed since they were last written go into the next commit, the next
// level's carried-over counters after an unlock included; nothing else is rewritten.
TEST_F(HubTest, OnlyChangedTracksAreStagedForTheNextCommit) {
  open();
  const std::string untouched = committed(DAchievementStore::key(kDots + 1));
  hub->incVal("one", 25);  // unlocks the first dots level; the second starts at 25
  hub->incVal("pieces", 4);
  store_->SetString(DAchievementStore::key(kDots + 1), "left alone");
  hub->stageChangedTracks();
  ASSERT_TRUE(store_->Save());
  hub->stageChangedTracks();  // nothing changed since
  EXPECT_EQ(committed(DAchievementStore::key(kDots + 1)), "left alone") << "an unchanged track is not written";
  EXPECT_NE(untouched, "left alone");
  restart();
  EXPECT_EQ(unlockedLevels(kDots), 1);
  EXPECT_EQ(counter(kDots), 25) << "the carried-over count came with the commit";
  EXPECT_EQ(counter(kPieces), 4);
}

TEST_F(HubTest, SetReplacesTheCounterAndOtherOperatorsOnlyTouchIt) {
  open();
  hub->setVal("rotate", 19);
  EXPECT_EQ(counter(kRotate), 19);
  // EQ neither adds nor replaces, so 19 stays and the level remains locked.
  hub->changeVal("rotate", 5, DAchievementPropertyOperator::EQ);
  EXPECT_EQ(counter(kRotate), 19);
  hub->setVal("rotate", 20);
  EXPECT_EQ(listener.names, std::vector<std::string>{"Rotate lvl 1"});
  hub->incVal("nothing watches this", 1000);
  EXPECT_EQ(listener.names.size(), 1u);
}

TEST_F(HubTest, AnInvisibleLevelTakesNoChangesAndAnAllDoneTrackIsSkipped) {
  open();
  hub->achievementsTracks[kRotate][0]->isVisible = false;
  // Passes over the hidden first level and adds to the second, which 50 is enough to unlock.
  hub->incVal("rotate", 50);
  EXPECT_EQ(hub->achievementsTracks[kRotate][0]->conditions[0].value, 0);
  EXPECT_EQ(listener.names, std::vector<std::string>{"Rotate lvl 2"});
  for (const auto& level : hub->achievementsTracks[kBin]) level->isUnlocked = true;
  hub->incVal("recycleBin", 5000);
  // With no locked level left there is nowhere for the 5000 to go.
  EXPECT_EQ(hub->achievementsTracks[kBin][2]->conditions[0].value, 0);
  EXPECT_EQ(listener.names.size(), 1u);
}

TEST_F(HubTest, ACounterStopsAtTheEndOfItsRange) {
  open();
  // Raised so that neither call can unlock the level: the comparison is strict and no int exceeds
  // the maximum. With the usual limit the first call would unlock it and counter would read the
  // next level.
  hub->achievementsTracks[kBin][0]->conditions[0].activationValue = std::numeric_limits<int>::max();
  hub->setVal("recycleBin", std::numeric_limits<int>::max() - 1);
  hub->incVal("recycleBin", 5);
  EXPECT_EQ(counter(kBin), std::numeric_limits<int>::max());
  EXPECT_TRUE(listener.names.empty()) << "a counter that wrapped round would be negative, never complete";
}

}  // namespace
