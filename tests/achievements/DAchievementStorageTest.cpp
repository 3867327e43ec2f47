#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "achievements/DAchievementCatalogue.h"
#include "achievements/DAchievementHub.h"
#include "achievements/DAchievementStore.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/Base64.h"
#include "foundation/GameSettings.h"
#include "foundation/NrbfArray.h"
#include "foundation/SecurePlayerPrefs.h"
#include "tests/achievements/HubFixture.h"

namespace {

using Quillmoor::Ripened::Base64;
using Quillmoor::Ripened::DAchievementCatalogue;
using Quillmoor::Ripened::DAchievementStore;
using Quillmoor::Ripened::DAchievementTrack;
using Quillmoor::Ripened::SecurePlayerPrefs;

constexpr std::size_t kDots = 1;
constexpr std::size_t kRotate = 8;

// Gives a text that passes the Base64 step, so that the record reader is what rejects it.
std::string base64Of(const std::string& text) {
  return Base64::encode(std::vector<std::uint8_t>(text.begin(), text.end()));
}

using DAchievementStorageTest = HubFixture;

// Counters and unlocks survive a restart that follows an unlock, a pause or a quit; without
// one of them nothing was committed.
TEST_F(DAchievementStorageTest, CountersAreCommittedAtEveryUnlockPauseAndQuit) {
  struct Case {
    const char* moment;
    std::function<void(HubFixture&)> act;
    int dots;  // the dots counter read back, unlocked levels aside
    int rotations;
  };
  // In the unlock case 3 + 20 = 23 passes the limit of 19, and the commit covers the other tracks
  // too, so the 7 dots are stored with it. In the first case both counters fall back to the reset
  // state.
  const Case cases[] = {
      {"nothing", [](HubFixture&) {}, 0, 0},
      {"an unlock", [](HubFixture& f) { f.hub->incVal("rotate", 20); }, 7, 23},
      {"a pause", [](HubFixture& f) { f.engine_->applicationPause(true); }, 7, 3},
      {"a quit", [](HubFixture& f) { f.engine_->quit(); f.engine_->step(1.0f / 60); }, 7, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    open();
    // The cases share one file, so earlier progress is cleared first.
    hub->resetAchievements();
    hub->incVal("one", 7);
    hub->incVal("rotate", 3);
    c.act(*this);
    restart();
    EXPECT_EQ(counter(kDots), c.dots);
    // Read from the level itself: once it is unlocked, counter would move on to the second level.
    EXPECT_EQ(hub->achievementsTracks[kRotate][0]->conditions[0].value, c.rotations);
  }
}

TEST_F(DAchievementStorageTest, StoredTracksReadBackWithUnlocksAndTheCarriedOverValue) {
  open();
  hub->incVal("one", 21);  // unlocks "Dots lvl 1", then carries 21 on to level 2
  hub->incVal("one", 4);
  // Set by hand so that this flag is part of the round trip too.
  hub->achievementsTracks[kDots][0]->googlePlaySynced = true;
  engine_->applicationPause(true);
  // Kept past the end of the old hub; the comparison below goes by the levels' contents.
  const auto before = hub->achievementsTracks;

  restart();
  ASSERT_EQ(hub->achievementsTracks.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    for (std::size_t k = 0; k < before[i].size(); ++k) EXPECT_EQ(*hub->achievementsTracks[i][k], *before[i][k]);
  }
  EXPECT_TRUE(hub->achievementsTracks[kDots][0]->isUnlocked);
  EXPECT_EQ(hub->achievementsTracks[kDots][1]->conditions[0].value, 25);
}

// Only the unlock itself was committed: the value carried on to the next level after it is the
// stored one until the next save.
TEST_F(DAchievementStorageTest, AnUnlockIsStoredBeforeTheNextLevelGetsTheCarriedValue) {
  open();
  hub->incVal("one", 21);
  EXPECT_EQ(hub->achievementsTracks[kDots][1]->conditions[0].value, 21);
  restart();
  EXPECT_TRUE(hub->achievementsTracks[kDots][0]->isUnlocked);
  // The commit fell between the unlock and the carry-over, so the file has 21 on the first level
  // and still 0 on the second.
  EXPECT_EQ(hub->achievementsTracks[kDots][0]->conditions[0].value, 21);
  EXPECT_EQ(hub->achievementsTracks[kDots][1]->conditions[0].value, 0);
}

// A stored track that cannot be used is rebuilt from the catalogue alone; its text is kept in
// the quarantine, the other tracks keep their progress, and the fresh track is stored.
TEST_F(DAchievementStorageTest, OneUnreadableTrackIsRebuiltAloneAndItsTextKeptAside) {
  const auto settings = Quillmoor::Ripened::GameSettings(true, true, engine::SystemLanguage::English, nullptr).toNrbf();
  struct Case {
    const char* what;
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {"not Base64", "%%% not base64 %%%", "not Base64"},
      {"not a record stream", base64Of("hello, world"), "unreadable ("},
      {"a record of another class", SecurePlayerPrefs::stringify(settings), "not a list of records"},
      {"a list of other records",
       SecurePlayerPrefs::stringify(Quillmoor::Ripened::NrbfArray::list(settings->className(), {settings})),
       "not a list of Quillmoor.Ripened.DAchievement"},
      {"an empty text", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    hub->resetAchievements();
    hub->incVal("one", 21);  // unlocks and stores
    hub->incVal("four", 5);
    hub->saveAchievements();
    engine::PlayerPrefs::SetString("achievements4", c.text);
    ASSERT_TRUE(engine::PlayerPrefs::Save());

    engine::Debug::Capture log;
    restart();
    EXPECT_TRUE(hub->achievementsTracks[kDots][0]->isUnlocked) << "the other tracks are kept";
    EXPECT_EQ(hub->achievementsTracks[kDots][1]->conditions[0].value, 21);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(*hub->achievementsTracks[4][k], *DAchievementCatalogue::track(4)[k]);
    EXPECT_TRUE(log.contains("\"achievements4\"")) << "the warning names the key";
    std::string why;
    EXPECT_TRUE(DAchievementStore::decode(committed("achievements4"), why)) << "the fresh track is stored: " << why;

    // The quarantine outlives the cases: look for this case's text.
    int keptNow = 0;
    for (const auto& entry : store_->keptAside()) {
      if (entry.key != "achievements4" || entry.value != c.text) continue;
      ++keptNow;
      EXPECT_EQ(entry.reason.rfind(c.why ? c.why : "", 0), 0u) << entry.reason;
    }
    EXPECT_EQ(keptNow, c.text.empty() ? 0 : 1);
    if (!c.text.empty()) {
      EXPECT_TRUE(log.contains("quarantine"));
    }
    engine::PlayerPrefs::DeleteAll();
    ASSERT_TRUE(engine::PlayerPrefs::Save());
  }
}

// A stored track of another length than the catalogue's is a track all the same: it is loaded
// with its progress, kept as it is (nothing is set aside or rebuilt), and counts on.
TEST_F(DAchievementStorageTest, ATrackOfAnotherLengthIsLoadedWithItsProgress) {
  const struct {
    std::size_t levels;
  } cases[] = {{1}, {2}, {4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels);
    open();
    hub->resetAchievements();
    DAchievementTrack track = DAchievementCatalogue::track(4);
    track.resize(std::min<std::size_t>(c.levels, track.size()));
    while (track.size() < c.levels) track.push_back(DAchievementCatalogue::track(4).back());
    track[0]->conditions[0].value = 17;
    hub->saveAchievements();
    const std::string stored = DAchievementStore::encode(track);
    engine::PlayerPrefs::SetString("achievements4", stored);
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    const std::size_t keptBefore = store_->keptAside().size();

    engine::Debug::Capture log;
    restart();
    ASSERT_EQ(hub->achievementsTracks[4].size(), c.levels);
    EXPECT_EQ(hub->achievementsTracks[4][0]->conditions[0].value, 17);
    EXPECT_FALSE(log.contains("\"achievements4\"")) << "no warning: the track is used";
    EXPECT_EQ(store_->keptAside().size(), keptBefore);
    EXPECT_EQ(committed("achievements4"), stored) << "not rewritten at the start";

    hub->incVal("four", 3);  // the 20th rectangle
    EXPECT_TRUE(hub->achievementsTracks[4][0]->isUnlocked);
    if (c.levels > 1) {
      EXPECT_EQ(hub->achievementsTracks[4][1]->conditions[0].value, 20);
    }
    engine::PlayerPrefs::DeleteAll();
    ASSERT_TRUE(engine::PlayerPrefs::Save());
  }
}

// Without "achievements0" the tracks do not count as stored: they are built afresh, and any
// other track text they replace is kept aside first.
TEST_F(DAchievementStorageTest, WithoutTheFirstTrackEverythingIsBuiltAfreshAndTheRestKeptAside) {
  open();
  hub->incVal("one", 21);
  // The text committed by the unlock; it must turn up unchanged in the quarantine.
  const std::string dots = engine::PlayerPrefs::GetString("achievements1");
  engine::PlayerPrefs::SetString("achievements0", "");
  ASSERT_TRUE(engine::PlayerPrefs::Save());

  restart();
  EXPECT_FALSE(hub->achievementsTracks[kDots][0]->isUnlocked);
  bool keptDots = false;
  for (const auto& entry : store_->keptAside()) keptDots = keptDots || (entry.key == "achievements1" && entry.value == dots);
  EXPECT_TRUE(keptDots);
}

TEST_F(DAchievementStorageTest, AResetEmptiesTheStoredTracksAndNoLaterSaveBringsThemBack) {
  open();
  hub->incVal("one", 25);
  hub->resetAchievements();
  for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(committed("achievements" + std::to_string(i)), "");
  // The pause saves what the hub holds in memory, so a reset that emptied only the preferences
  // would store the old unlock again here.
  engine_->applicationPause(true);
  restart();
  EXPECT_FALSE(hub->achievementsTracks[kDots][0]->isUnlocked);
  EXPECT_EQ(counter(kDots), 0);
  EXPECT_TRUE(store_->keptAside().empty()) << "a reset is not damage";
}

TEST_F(DAchievementStorageTest, PlayCountersOfLockedLevelsGoBackToTheirInitialValues) {
  open();
  hub->incVal("pieces", 31);  // unlocks "Ripener lvl 1" (a PLAY counter), level 2 starts at 31
  hub->incVal("one", 5);
  hub->resetLifetimePlayAchievements();
  EXPECT_EQ(hub->achievementsTracks[0][0]->conditions[0].value, 31) << "an unlocked level keeps its counter";
  EXPECT_EQ(hub->achievementsTracks[0][1]->conditions[0].value, 0);
  EXPECT_EQ(counter(kDots), 5) << "APPLICATION counters are never reset";
  // No pause or quit precedes this restart, so resetLifetimePlayAchievements itself must have
  // saved.
  restart();
  EXPECT_EQ(hub->achievementsTracks[0][1]->conditions[0].value, 0) << "and the tracks are stored";
}

TEST_F(DAchievementStorageTest, UnlockedLevelsNotYetSyncedAreListedTrackByTrack) {
  open();
  hub->incVal("rotate", 20);
  hub->incVal("one", 20);
  // Level 2 starts from the carried 20, so 80 more makes 100, past its limit of 99.
  hub->incVal("one", 80);
  hub->incVal("two", 20);
  hub->achievementsTracks[2][0]->googlePlaySynced = true;
  // A level without a Google Play identifier is left out of the list, although it is unlocked and
  // not synced.
  hub->achievementsTracks[kRotate][0]->googlePlayID.reset();
  std::vector<std::string> names;
  for (const auto& achievement : hub->getAchievementsNotSyncedWithCloud()) names.push_back(achievement->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Dots lvl 1", "Dots lvl 2"}));
}

}  // namespace
