/*
 * Checks that text encrypted with a password comes back unchanged, and that the bad inputs tried
 * here end in a false result and an emptied output. A stored text is Base64 of an 8-byte IV
 * followed by DES-CBC blocks, with the key derived from password and IV. Encrypt raises
 * ArgumentError for missing arguments, whereas TryDecrypt reports failure by its return value and,
 * for damaged input, one log line.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Debug.h"
#include "foundation/ArgumentError.h"
#include "foundation/Base64.h"
#include "foundation/DESEncryption.h"

namespace {

using Quillmoor::Ripened::ArgumentError;
using Quillmoor::Ripened::Base64;
using Quillmoor::Ripened::DESEncryption;

constexpr const char* kPassword = "test-password";

// The output starts non-empty so that a call which never writes it shows up, above all for stored
// texts that hold an empty string.
std::string decrypt(const std::string& cipherText, const std::string& password = kPassword) {
  std::string plainText = "left over";
  EXPECT_TRUE(DESEncryption().TryDecrypt(cipherText, password, plainText));
  return plainText;
}

// Stored texts built with Python's hashlib (PBKDF2-HMAC-SHA1, 3 iterations, IV as salt) and
// OpenSSL's des-cbc, independently of this code.
TEST(DESEncryptionTest, ReadsValuesEncryptedByAnotherImplementation) {
  struct Vector {
    const char* password;
    const char* stored;
    const char* plainText;
  };
  // The last text is 24 bytes in UTF-8, eight two-byte Greek letters and eight ASCII characters.
  // It ends on a block boundary, as the empty text does, and so needs a whole extra block of
  // padding.
  const Vector vectors[] = {
      {"lumbrakDovetrine", "AQIDBAUGBwgWyjmHTfcXWYQy4UsJYxNk", "Hello, Ripen!"},
      {"plorvanduke", "8OHSw7SllofszV9xv4Jbyw==", ""},
      {"plorvanduke", "ABEiM0RVZneeCjPZCsSu/ALOLLdPaCQ21a6U0FPyLrjyHzJ94IBtjA==", "Ελληνικά 8 bytes"},
  };
  for (const auto& vector : vectors) EXPECT_EQ(decrypt(vector.stored, vector.password), vector.plainText);
}

TEST(DESEncryptionTest, RoundTripsAndStoredLengthIsIvPlusWholeBlocks) {
  for (std::size_t length = 0; length <= 17; ++length) {
    const std::string text(length, 'x');
    const std::string stored = DESEncryption().Encrypt(text, kPassword);
    const auto bytes = Base64::decode(stored);
    ASSERT_TRUE(bytes);
    // Padding adds 1 to 8 bytes: 7 characters give 8 + 8 = 16 stored bytes, but 8 characters give
    // 8 + 16 = 24.
    EXPECT_EQ(bytes->size(), 8 + 8 * (length / 8 + 1)) << length;
    EXPECT_EQ(decrypt(stored), text);
  }
  const std::string longText(2048, 'q');
  EXPECT_EQ(decrypt(DESEncryption().Encrypt("Ελληνικά — " + longText, kPassword)), "Ελληνικά — " + longText);
}

TEST(DESEncryptionTest, SameTextTwiceGivesTwoStoredTextsThatBothDecrypt) {
  const std::string first = DESEncryption().Encrypt("same", kPassword);
  const std::string second = DESEncryption().Encrypt("same", kPassword);
  EXPECT_NE(first, second);
  EXPECT_EQ(decrypt(first), "same");
  EXPECT_EQ(decrypt(second), "same");
}

TEST(DESEncryptionTest, MissingArgumentsOfEncryptAreNamed) {
  try {
    // Absent differs from empty: an empty plain text is accepted, as the round trip from length 0
    // shows.
    DESEncryption().Encrypt(std::nullopt, kPassword);
    FAIL() << "no error for an absent plain text";
  } catch (const ArgumentError& error) {
    EXPECT_EQ(error.paramName(), "plainText");
  }
  try {
    DESEncryption().Encrypt("text", "");
    FAIL() << "no error for an empty password";
  } catch (const ArgumentError& error) {
    EXPECT_EQ(error.paramName(), "password");
  }
}

TEST(DESEncryptionTest, EmptyInputsDecryptToNothingWithoutAnError) {
  std::string plainText = "left over";
  EXPECT_FALSE(DESEncryption().TryDecrypt("", kPassword, plainText));
  EXPECT_EQ(plainText, "");
  plainText = "left over";
  EXPECT_FALSE(DESEncryption().TryDecrypt(DESEncryption().Encrypt("x", kPassword), "", plainText));
  EXPECT_EQ(plainText, "");
}

TEST(DESEncryptionTest, LeadingByteOrderMarkIsDropped) {
  EXPECT_EQ(decrypt(DESEncryption().Encrypt("\xEF\xBB\xBFtext", kPassword)), "text");
}

TEST(DESEncryptionTest, FailuresAreLoggedWithoutPasswordOrText) {
  const std::string secretText = "secret plain text";
  const std::string stored = DESEncryption().Encrypt(secretText, kPassword);
  std::string flipped = stored;
  // Changes the first character of the last Base64 group, which stays canonical but alters a byte
  // in the final cipher block.
  flipped[flipped.size() - 4] = flipped[flipped.size() - 4] == 'A' ? 'B' : 'A';
  // The stored text is 8 + 24 = 32 bytes, or 44 characters. Cutting 4 leaves valid Base64 for 30
  // bytes, which is no longer whole blocks.
  const struct {
    const char* name;
    std::string cipherText;
    std::string password;
  } cases[] = {
      {"wrong password", stored, "another-password"},
      {"not Base64", "!!not base64!!", kPassword},
      {"white space inside", stored.substr(0, 4) + " " + stored.substr(4), kPassword},
      {"truncated", stored.substr(0, stored.size() - 4), kPassword},
      {"only the IV", Base64::encode(std::vector<std::uint8_t>(8, 1)), kPassword},
      {"not whole blocks", Base64::encode(std::vector<std::uint8_t>(20, 1)), kPassword},
      {"flipped cipher byte", flipped, kPassword},
      {"not UTF-8 text", DESEncryption().Encrypt("\xFF\xFE", kPassword), kPassword},
  };
  for (const auto& test : cases) {
    // A fresh capture per case keeps the count at one; the encryptions above ran before it.
    engine::Debug::Capture log;
    std::string plainText = "left over";
    EXPECT_FALSE(DESEncryption().TryDecrypt(test.cipherText, test.password, plainText)) << test.name;
    EXPECT_EQ(plainText, "") << test.name;
    ASSERT_EQ(log.lines().size(), 1u) << test.name;
    EXPECT_TRUE(log.contains("DESEncryption: cannot decrypt")) << test.name;
    EXPECT_FALSE(log.contains(kPassword) || log.contains(test.password) || log.contains(secretText)) << test.name;
  }
}

TEST(Base64Test, OnlyCanonicalPaddedTextDecodes) {
  EXPECT_EQ(Base64::encode(std::vector<std::uint8_t>{'a', 'b'}), "YWI=");
  EXPECT_EQ(Base64::decode("YWI="), (std::vector<std::uint8_t>{'a', 'b'}));
  EXPECT_EQ(Base64::decode(""), std::vector<std::uint8_t>{});
  // The rejected texts include missing padding, data after padding, white space and the URL-safe
  // characters.
  for (const char* bad : {"YWI", "YW=I", "Y===", "YWI=YWI=", "YW I", "YWI\n", "YW-_"}) {
    EXPECT_FALSE(Base64::decode(bad)) << bad;
  }
}

}  // namespace
