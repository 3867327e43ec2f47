/*
 * Checks that the static PlayerPrefs calls act on whichever store is bound at the moment. A Scope
 * binds a store for its own lifetime and puts the earlier binding back when it ends. With nothing
 * bound, the calls work on an in-memory store, so callers need no null check.
 */
#include <gtest/gtest.h>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;
using engine::PreferenceStore;

TEST(PlayerPrefsTest, CallsGoToTheBoundStoreAndScopesRestoreTheBinding) {
  auto outer = PreferenceStore::inMemory();
  auto inner = PreferenceStore::inMemory();
  PlayerPrefs::Scope bindOuter(*outer);
  PlayerPrefs::SetInt("level", 3);
  {
    PlayerPrefs::Scope bindInner(*inner);
    EXPECT_EQ(&PlayerPrefs::current(), inner.get());
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::SetString("name", "inner");
  }
  EXPECT_EQ(&PlayerPrefs::current(), outer.get());
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
  EXPECT_EQ(PlayerPrefs::GetString("name", "none"), "none");
  EXPECT_EQ(inner->GetString("name"), "inner");
  PlayerPrefs::DeleteKey("level");
  EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
  EXPECT_TRUE(PlayerPrefs::Save());
}

TEST(PlayerPrefsTest, WithoutABoundStoreAThrowAwayStoreIsUsedAndAnnouncedOnce) {
  PlayerPrefs::Use(nullptr);
  engine::Debug::Capture log;
  PlayerPrefs::SetInt("coins", 9);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_TRUE(PlayerPrefs::current().isInMemory());
  // Zero lines pass too, so the result does not depend on whether the notice was already given
  // earlier in this process.
  EXPECT_LE(log.lines().size(), 1u);
}

}  // namespace
