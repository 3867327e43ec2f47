/*
 * Checks encrypted preferences from both sides: values are written through SecurePlayerPrefs under
 * a password, then the tests compare what it reads back and, in places, what the underlying store
 * holds. The fixture binds an in-memory store for each test, so the static calls work without a
 * store argument and tests share no keys. Reads are expected to give a default or a null object,
 * not an error, when a value is absent, fails to decrypt or does not parse. The last test binds a
 * file store over the in-memory one to cover persistence.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/NrbfObject.h"
#include "foundation/NrbfRegistry.h"
#include "foundation/SecurePlayerPrefs.h"
#include "tests/support/TempFolder.h"

namespace {

using Quillmoor::Ripened::NrbfClass;
using Quillmoor::Ripened::NrbfMember;
using Quillmoor::Ripened::NrbfObject;
using Quillmoor::Ripened::NrbfObjectPtr;
using Quillmoor::Ripened::NrbfRegistry;
using Quillmoor::Ripened::NrbfValue;
using Quillmoor::Ripened::SecurePlayerPrefs;
using Quillmoor::Ripened::asObject;
using Quillmoor::Ripened::isNull;

constexpr const char* kPassword = "pref-password";

class SecurePlayerPrefsTest : public ::testing::Test {
 protected:
  static NrbfObjectPtr sample(std::int32_t score) {
    // A function-local static, so the class is registered on the first call and later samples
    // share it instead of adding it again.
    static const auto recordClass = NrbfRegistry::global().add(
        NrbfClass("Test.Progress", {NrbfMember::int32("score"), NrbfMember::string("name")}));
    auto object = NrbfObject::make(recordClass);
    object->set("score", score).set("name", std::string("player"));
    return object;
  }

  // Must stay declared before bind: members are initialised in order and destroyed in reverse, so
  // the binding never refers to a store that does not exist yet or is already gone.
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope bind{*store};
};

// The digests are 32 uppercase hex digits, and empty text has one too. The exact form matters
// because stored entries are looked up by digest: a change of case would leave existing entries
// unfound.
TEST_F(SecurePlayerPrefsTest, GenerateMD5KnownDigests) {
  EXPECT_EQ(SecurePlayerPrefs::GenerateMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(SecurePlayerPrefs::GenerateMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(SecurePlayerPrefs::GenerateMD5("settings"), "2E5D8AA3DFA8EF34CA5131D20F9DAD51");
  EXPECT_EQ(SecurePlayerPrefs::GenerateMD5("_currentState"), "3B6297F31E60D9F5B6FCFA287019022F");
}

TEST_F(SecurePlayerPrefsTest, StringsAreStoredEncryptedUnderTheHashedKey) {
  SecurePlayerPrefs::SetString("name", "Ελένη", kPassword);
  EXPECT_EQ(SecurePlayerPrefs::GetString("name", kPassword), "Ελένη");
  EXPECT_TRUE(SecurePlayerPrefs::HasKey("name"));
  EXPECT_FALSE(store->HasKey("name")) << "the logical key is never stored";
  const std::string stored = store->GetString(SecurePlayerPrefs::GenerateMD5("name"));
  // Rules out a missing entry, for which the search below would also find nothing and pass.
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find("Ελένη"), std::string::npos);
}

TEST_F(SecurePlayerPrefsTest, AbsentKeysReadAsEmptyOrTheDefault) {
  EXPECT_FALSE(SecurePlayerPrefs::HasKey("never"));
  EXPECT_EQ(SecurePlayerPrefs::GetString("never", kPassword), "");
  EXPECT_EQ(SecurePlayerPrefs::GetString("never", "x", kPassword), "x");
  EXPECT_EQ(SecurePlayerPrefs::GetInt("never", 7, kPassword), 7);
  EXPECT_EQ(SecurePlayerPrefs::GetLong("never", -7, kPassword), -7);
  EXPECT_TRUE(isNull(SecurePlayerPrefs::GetObject("never", kPassword)));
  // Held in a variable so that both sides of the comparison come from one record; a second
  // sample(1) would build another.
  const NrbfValue fallback = sample(1);
  EXPECT_EQ(asObject(SecurePlayerPrefs::GetObject("never", fallback, kPassword)), asObject(fallback));
}

TEST_F(SecurePlayerPrefsTest, IntegersRoundTripAtTheirLimits) {
  for (std::int32_t value : {0, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    // The read passes 5 as default, which is not among the values tested, so a failed read cannot
    // look like a round trip.
    SecurePlayerPrefs::SetInt("int", value, kPassword);
    EXPECT_EQ(SecurePlayerPrefs::GetInt("int", 5, kPassword), value);
  }
  // 1 << 40 is 1099511627776, too wide for 32 bits, so a cut to int would show. The shift needs
  // the 64-bit operand, since shifting a 32-bit int by 40 is undefined.
  for (std::int64_t value : {std::numeric_limits<std::int64_t>::min(), std::int64_t{1} << 40}) {
    SecurePlayerPrefs::SetLong("long", value, kPassword);
    EXPECT_EQ(SecurePlayerPrefs::GetLong("long", 5, kPassword), value);
  }
}

// Text is stored with SetString and read with GetInt, so decryption succeeds and only parsing can
// fail. The whole text has to be a number in range: "12abc" gives 5 and not 12, and 99999999999 is
// above the int32 maximum of 2147483647.
TEST_F(SecurePlayerPrefsTest, IntegersThatDoNotParseReadAsTheDefault) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {{"empty", ""}, {"words", "twelve"}, {"trailing text", "12abc"}, {"too wide", "99999999999"}};
  for (const auto& test : cases) {
    SecurePlayerPrefs::SetString("int", test.text, kPassword);
    EXPECT_EQ(SecurePlayerPrefs::GetInt("int", 5, kPassword), 5) << test.name;
  }
  // "12" would parse under the right password, so the default can only come from the wrong one.
  SecurePlayerPrefs::SetString("int", "12", kPassword);
  EXPECT_EQ(SecurePlayerPrefs::GetInt("int", 5, "another-password"), 5) << "a value that fails to decrypt";
}

TEST_F(SecurePlayerPrefsTest, ObjectsRoundTrip) {
  SecurePlayerPrefs::SetObject("progress", sample(1234), kPassword);
  const NrbfObjectPtr back = asObject(SecurePlayerPrefs::GetObject("progress", kPassword));
  // Stops the test here on a null result, before the lines below dereference it.
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getInt32("score"), 1234);
  EXPECT_EQ(back->getString("name"), "player");
  // The fallback has score 1, so 1234 shows that a readable stored object wins over it.
  EXPECT_EQ(asObject(SecurePlayerPrefs::GetObject("progress", sample(1), kPassword))->getInt32("score"), 1234);
  // The text conversion works by itself, with no password and no stored key.
  EXPECT_EQ(asObject(SecurePlayerPrefs::destringify(SecurePlayerPrefs::stringify(sample(9))))->getInt32("score"), 9);
}

// A key that exists but cannot be read gives null even when the caller passes a fallback; the
// fallback is only for absent keys. This differs from GetInt, which returns its default in both
// situations.
TEST_F(SecurePlayerPrefsTest, UnreadableObjectsReadAsNoneWithALogLine) {
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; kPassword has
    // namespace scope. The cases fail at different stages: decryption, Base64 decoding, then
    // record parsing. The last writes straight to the hashed key, bypassing encryption.
    void (*store)();
  } cases[] = {
      {"another password", [] { SecurePlayerPrefs::SetObject("progress", sample(1), "another-password"); }},
      {"decrypts to text that is not Base64", [] { SecurePlayerPrefs::SetString("progress", "not base64!", kPassword); }},
      {"decrypts to Base64 that is not a record stream",
       [] { SecurePlayerPrefs::SetString("progress", "AAECAwQFBgc=", kPassword); }},
      {"damaged stored value", [] { engine::PlayerPrefs::SetString(SecurePlayerPrefs::GenerateMD5("progress"), "AAAA"); }},
  };
  for (const auto& test : cases) {
    test.store();
    // Created after the case has stored its value, so the captured lines come from the two reads
    // and not from the write.
    engine::Debug::Capture log;
    EXPECT_TRUE(isNull(SecurePlayerPrefs::GetObject("progress", kPassword))) << test.name;
    EXPECT_TRUE(isNull(SecurePlayerPrefs::GetObject("progress", sample(1), kPassword))) << test.name;
    EXPECT_FALSE(log.lines().empty()) << test.name;
    EXPECT_FALSE(log.contains(kPassword)) << test.name;
  }
}

TEST_F(SecurePlayerPrefsTest, SaveCommitsToTheFile) {
  TempFolder folder;
  {
    // The block destroys the binding and then this store before the file is opened again, so the
    // values checked afterwards have to come from disk.
    auto fileStore = engine::PreferenceStore::open(folder / "prefs.db");
    engine::PlayerPrefs::Scope bindFile(*fileStore);
    SecurePlayerPrefs::SetObject("progress", sample(77), kPassword);
    SecurePlayerPrefs::SetInt("coins", 12, kPassword);
    EXPECT_TRUE(SecurePlayerPrefs::Save());
  }
  auto reopened = engine::PreferenceStore::open(folder / "prefs.db");
  engine::PlayerPrefs::Scope bindFile(*reopened);
  EXPECT_EQ(asObject(SecurePlayerPrefs::GetObject("progress", kPassword))->getInt32("score"), 77);
  EXPECT_EQ(SecurePlayerPrefs::GetInt("coins", 0, kPassword), 12);
}

}  // namespace
