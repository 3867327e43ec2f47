#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/GameSettings.h"
#include "foundation/NrbfObject.h"
#include "foundation/NrbfRegistry.h"
#include "foundation/SecurePlayerPrefs.h"
#include "foundation/SettingsStore.h"
#include "platform/BuildSettings.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::SystemLanguage;
using Quillmoor::Ripened::GameSettings;
using Quillmoor::Ripened::InGameNotifications;
using Quillmoor::Ripened::SecurePlayerPrefs;
using Quillmoor::Ripened::SettingsStore;

class SettingsStoreTest : public ::testing::Test {
 protected:
  // Writes a record without going through SettingsStore::save, so load can be tested alone. It has
  // to use the key and password that load reads with, or the record would count as absent or
  // unreadable.
  static void store(const GameSettings& settings) {
    SecurePlayerPrefs::SetObject(SettingsStore::KEY, settings.toNrbf(), platform::BuildSettings::settingsPassword());
  }

  std::unique_ptr<engine::PreferenceStore> prefs = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope bind{*prefs};
};

TEST_F(SettingsStoreTest, GetValidLanguageKeepsOnlyTheSupportedLanguages) {
  for (SystemLanguage language : GameSettings::Languages) EXPECT_EQ(GameSettings::GetValidLanguage(language), language);
  // Unknown is treated like any other unsupported language and becomes English.
  for (SystemLanguage language : {SystemLanguage::Japanese, SystemLanguage::Unknown, SystemLanguage::Afrikaans,
                                  SystemLanguage::ChineseSimplified}) {
    EXPECT_EQ(GameSettings::GetValidLanguage(language), SystemLanguage::English);
  }
}

TEST_F(SettingsStoreTest, FirstStartBuildsADefaultRecordInTheDeviceLanguageWithoutStoringIt) {
  const auto settings = SettingsStore::load(SystemLanguage::German);
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->hasSound);
  EXPECT_TRUE(settings->hasNotifications);
  EXPECT_EQ(settings->language, SystemLanguage::German);
  ASSERT_TRUE(settings->notifications);
  EXPECT_EQ(*settings->notifications, InGameNotifications());
  EXPECT_TRUE(settings->notifications->explosionNotif);
  // Loading has no side effect on the store: the default exists only in memory until it is saved.
  EXPECT_FALSE(SecurePlayerPrefs::HasKey(SettingsStore::KEY));

  // Had the first load stored its German default, this one would return German instead of falling
  // back to English.
  EXPECT_EQ(SettingsStore::load(SystemLanguage::Japanese)->language, SystemLanguage::English);
}

TEST_F(SettingsStoreTest, StoredLanguageIsKeptAsStored) {
  GameSettings greek(false, true, SystemLanguage::Greek, std::make_shared<InGameNotifications>());
  store(greek);
  EXPECT_EQ(SettingsStore::load(SystemLanguage::German)->language, SystemLanguage::Greek);

  GameSettings stored(true, true, SystemLanguage::English, std::make_shared<InGameNotifications>());
  // Set on the field after construction, so the record holds Japanese whatever the constructor
  // does with its argument. The unsupported value comes back unchanged: the language check applies
  // when a default is built, not to a stored record.
  stored.language = SystemLanguage::Japanese;
  store(stored);
  EXPECT_EQ(SettingsStore::load(SystemLanguage::German)->language, SystemLanguage::Japanese);
}

// A null notifications member is filled with default flags while the rest of the record is kept.
// Sound and notifications are stored as false and the language as French, none of which a German
// default would have, so replacing the whole record would fail here.
TEST_F(SettingsStoreTest, RecordWithoutHintFlagsGetsAllOfThemPending) {
  store(GameSettings(false, false, SystemLanguage::French, nullptr));
  const auto settings = SettingsStore::load(SystemLanguage::German);
  EXPECT_FALSE(settings->hasSound);
  EXPECT_FALSE(settings->hasNotifications);
  EXPECT_EQ(settings->language, SystemLanguage::French);
  ASSERT_TRUE(settings->notifications);
  EXPECT_EQ(*settings->notifications, InGameNotifications());
}

TEST_F(SettingsStoreTest, UnreadableOrForeignRecordsAreReplacedByADefault) {
  // This record decrypts and parses with the right password; only its class is wrong.
  SecurePlayerPrefs::SetObject(SettingsStore::KEY, InGameNotifications().toNrbf(),
                               platform::BuildSettings::settingsPassword());
  EXPECT_EQ(SettingsStore::load(SystemLanguage::Spanish)->language, SystemLanguage::Spanish) << "a record of another class";

  SecurePlayerPrefs::SetObject(SettingsStore::KEY, GameSettings(false, false, SystemLanguage::Greek, nullptr).toNrbf(),
                               "another-password");
  const auto settings = SettingsStore::load(SystemLanguage::Spanish);
  EXPECT_EQ(settings->language, SystemLanguage::Spanish) << "a record stored with another password";
  // The stored record has sound off, so true shows that nothing of it was used.
  EXPECT_TRUE(settings->hasSound);
}

TEST_F(SettingsStoreTest, ChangesSurviveASaveAndARestart) {
  TempFolder folder;
  {
    auto file = engine::PreferenceStore::open(folder / "ripen.db");
    engine::PlayerPrefs::Scope bindFile(*file);
    auto settings = SettingsStore::load(SystemLanguage::Italian);
    settings->hasSound = false;
    settings->language = SystemLanguage::Portuguese;
    settings->notifications->coinsNotif = false;
    settings->notifications->explosionNotif = false;
    settings->takesBackDrops = true;
    EXPECT_TRUE(SettingsStore::save(*settings));
  }
  auto file = engine::PreferenceStore::open(folder / "ripen.db");
  engine::PlayerPrefs::Scope bindFile(*file);
  const auto settings = SettingsStore::load(SystemLanguage::Italian);
  EXPECT_FALSE(settings->hasSound);
  EXPECT_TRUE(settings->hasNotifications);
  EXPECT_EQ(settings->language, SystemLanguage::Portuguese);
  InGameNotifications expected;
  expected.coinsNotif = false;
  expected.explosionNotif = false;
  EXPECT_EQ(*settings->notifications, expected);
  EXPECT_TRUE(settings->takesBackDrops);
}

// The switch came after the record: a store without it, or with anything but 1, reads as off,
// and the record is read and written as before.
TEST_F(SettingsStoreTest, TakingBackDropsIsOffUnlessStoredOn) {
  auto settings = SettingsStore::load(SystemLanguage::English);
  EXPECT_FALSE(settings->takesBackDrops) << "a first start";
  settings->hasSound = false;
  ASSERT_TRUE(SettingsStore::save(*settings));
  engine::PlayerPrefs::DeleteKey(SettingsStore::TAKE_BACK_KEY);
  engine::PlayerPrefs::Save();
  EXPECT_FALSE(SettingsStore::load(SystemLanguage::English)->takesBackDrops) << "a store written before the switch";
  EXPECT_FALSE(SettingsStore::load(SystemLanguage::English)->hasSound);
  for (const int stored : {0, 2, -1}) {
    engine::PlayerPrefs::SetInt(SettingsStore::TAKE_BACK_KEY, stored);
    EXPECT_FALSE(SettingsStore::load(SystemLanguage::English)->takesBackDrops) << stored;
  }
}

// Names are compared by position, so reordering members fails as surely as renaming one. A new
// member also has to be added here, because the sizes are checked.
TEST_F(SettingsStoreTest, RecordLayoutIsTheDeclaredMemberOrder) {
  const auto& members = GameSettings::nrbfClass()->members;
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[0].name, "hasSound");
  EXPECT_EQ(members[1].name, "hasNotifications");
  EXPECT_EQ(members[2].name, "language");
  EXPECT_EQ(members[3].name, "notifications");
  const auto& flags = InGameNotifications::nrbfClass()->members;
  const char* expected[] = {"levelNotif", "coinsNotif", "ripenedNotif", "recycleBinNotif", "magicWandNotif",
                            "explosionNotif"};
  // An assertion and not an expectation: with more than six flags the loop would read past the end
  // of expected.
  ASSERT_EQ(flags.size(), std::size(expected));
  for (std::size_t i = 0; i < flags.size(); ++i) EXPECT_EQ(flags[i].name, expected[i]);
}

}  // namespace
