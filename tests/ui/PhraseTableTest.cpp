/*
 * Checks phrase lookup on a small table written as JSON in the test, independent of the game's own
 * phrases. A lookup tries the requested language, then English, then gives an empty result, and
 * each fallback is logged. The gaps in the table are deliberate: the cases depend on which
 * language lacks which key, so an entry added to it can change what several tests mean. The
 * remaining tests cover line breaks, the split between single phrases and lists, and which tables
 * the constructor refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "ui/PhraseTable.h"

namespace {

using Quillmoor::Ripened::PhraseTable;
using Strings = std::vector<std::string>;

// English has everything; German lacks "Only" and "Great"; French has no phrases at all.
constexpr const char* kTable = R"({
  "languages": {"English": "English", "German": "Deutsch", "French": "Français"},
  "phrases": {
    "English": {"Hello": "Hello", "Only": "English only", "Great": ["Great!", "Cool!"],
                "Lines": "one\rtwo", "Windows": "one\r
two"},
    "German": {"Hello": "Hallo", "Great2": ["Super!"], "Number": 5}
  }
})";

int linesContaining(const engine::Debug::Capture& log, const std::string& fragment) {
  int count = 0;
  // Each comparison adds 0 or 1, so this counts matching lines, not occurrences within a line.
  for (const auto& line : log.lines()) count += line.find(fragment) != std::string::npos;
  return count;
}

TEST(PhraseTableTest, PhrasesComeFromTheLanguageThenEnglishThenNothing) {
  engine::Debug::Capture log;
  const PhraseTable table(kTable);
  const struct {
    const char* language;
    const char* key;
    const char* expected;
  } cases[] = {
      {"German", "Hello", "Hallo"},     {"German", "Only", "English only"}, {"French", "Hello", "Hello"},
      {"Japanese", "Hello", "Hello"},   {"German", "Nowhere", ""},          {"English", "Nowhere", ""},
      {"German", "Number", ""},
  };
  // "Japanese" is not in the table at all and still falls back to English. German "Number" holds
  // 5, which is neither text nor a list; it yields an empty phrase rather than an exception, since
  // English has no "Number" either.
  for (const auto& c : cases) EXPECT_EQ(table.Get(c.language, c.key), c.expected) << c.language << " " << c.key;
}

TEST(PhraseTableTest, AListFallsBackLikeAPhrase) {
  const PhraseTable table(kTable);
  EXPECT_EQ(table.GetArray("German", "Great"), (Strings{"Great!", "Cool!"}));
  EXPECT_EQ(table.GetArray("French", "Great"), (Strings{"Great!", "Cool!"}));
  EXPECT_EQ(table.GetArray("German", "Great2"), (Strings{"Super!"}));
  // The fallback runs towards English and not away from it, so a list that exists in German alone
  // stays empty for English.
  EXPECT_EQ(table.GetArray("English", "Great2"), Strings{});
}

TEST(PhraseTableTest, EachFallbackIsLoggedOncePerKeyAndLanguage) {
  engine::Debug::Capture log;
  const PhraseTable table(kTable);
  // Each round makes four lookups that fall back and one, "Hello", that does not. Three rounds
  // therefore give 4 log lines, not 12, which keeps a label that is refreshed often from flooding
  // the log.
  for (int frame = 0; frame < 3; ++frame) {
    table.Get("German", "Only");
    table.Get("French", "Only");
    table.Get("German", "Nowhere");
    table.GetArray("German", "Great");
    table.Get("German", "Hello");
  }
  EXPECT_EQ(log.lines().size(), 4u);
  EXPECT_EQ(linesContaining(log, "Phrase 'Only' is missing in German; showing English"), 1);
  EXPECT_EQ(linesContaining(log, "Phrase 'Only' is missing in French; showing English"), 1);
  EXPECT_EQ(linesContaining(log, "Phrase 'Nowhere' is missing in German and English; showing nothing"), 1);
  EXPECT_EQ(linesContaining(log, "Phrase 'Great' is missing in German"), 1);
}

TEST(PhraseTableTest, CarriageReturnsBecomeLineFeeds) {
  const PhraseTable table(kTable);
  EXPECT_EQ(table.Get("English", "Lines"), "one\ntwo");
  EXPECT_EQ(table.Get("English", "Windows"), "one\n\ntwo");
}

TEST(PhraseTableTest, APhraseAndAListAreNotInterchangeable) {
  const PhraseTable table(kTable);
  EXPECT_THROW(table.Get("English", "Great"), std::invalid_argument);
  EXPECT_THROW(table.GetArray("English", "Hello"), std::invalid_argument);
  // Construction and lookup share one expression, so the test holds whichever of the two rejects
  // the number in the list.
  EXPECT_THROW(PhraseTable(R"({"languages": {}, "phrases": {"English": {"Mixed": ["a", 1]}}})")
                   .GetArray("English", "Mixed"),
               std::invalid_argument);
}

TEST(PhraseTableTest, OnlyATableWithLanguagesAndPhrasesIsAccepted) {
  // Broken JSON surfaces as the parser's own exception, while valid JSON of the wrong shape gives
  // std::invalid_argument; a caller that wants to handle both must catch both.
  EXPECT_THROW(PhraseTable("{\"languages\": "), nlohmann::json::parse_error);
  for (const char* text : {"[]", R"({"languages": {}})", R"({"languages": [], "phrases": {}})"}) {
    EXPECT_THROW(PhraseTable{text}, std::invalid_argument) << text;
  }
  const PhraseTable table(kTable);
  // French has no phrases but is listed under "languages", and that is enough for it to count as
  // present.
  EXPECT_TRUE(table.hasLanguage("French"));
  EXPECT_FALSE(table.hasLanguage("Greek"));
}

}  // namespace
