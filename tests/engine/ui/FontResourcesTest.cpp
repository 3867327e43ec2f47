/*
 * Loads fonts by name from a JSON table and checks which files they end up with. The table gives a
 * regular and a bold file per name, plus a fallback pair that replaces a file that is missing or
 * is no font. Most tests use small files in a temporary folder passed as the root; the last one
 * checks the built-in table against the fonts installed on the machine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/log/Debug.h"
#include "engine/ui/FontResources.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::FontResources;

void write(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Fonts are judged by their first bytes, so a few bytes stand in for a real font file.
class FontResourcesTest : public ::testing::Test {
 protected:
  FontResourcesTest() {
    // The length is given because the bytes contain zeros, at which a plain literal would be cut
    // off.
    write(folder / "Round.ttf", std::string_view("\0\1\0\0rest", 8));
    write(folder / "Round-Bold.otf", "OTTOrest");
    write(folder / "Notes.txt", "not a font");
    // The folder passed as the second argument wins over the "root" in the text, so the files
    // written above are found.
    resources = FontResources::fromJson(R"({
      "root": "/nowhere",
      "fallback": {"regular": "Fallback.ttf", "bold": "Fallback-Bold.ttf"},
      "fonts": {
        "fonts/Round": {"regular": "Round.ttf", "bold": "Round-Bold.otf"},
        "fonts/Broken": {"regular": "Missing.ttf", "bold": "Notes.txt"}
      }
    })", folder.path().string());
  }

  std::string in(const char* file) const { return (folder / file).string(); }

  // Needed before the constructor body runs, which writes the files here and passes the path to
  // the table.
  TempFolder folder;
  std::unique_ptr<FontResources> resources;
};

TEST_F(FontResourcesTest, ANameGivesItsFontFilesUnderTheRoot) {
  const auto font = resources->Load("fonts/Round");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->name(), "fonts/Round");
  EXPECT_EQ(font->file(false), in("Round.ttf"));
  EXPECT_EQ(font->file(true), in("Round-Bold.otf"));
  // A second load returns the same font object, not an equal copy.
  EXPECT_EQ(resources->Load("fonts/Round"), font);
  EXPECT_EQ(resources->fallback().file(true), in("Fallback-Bold.ttf"));
}

// Regular and bold are judged separately, so this font gets two replacements and two log lines.
// The second load adds no line.
TEST_F(FontResourcesTest, AMissingFileOrOneThatIsNoFontIsReplacedByTheFallbackLoggedOnce) {
  engine::Debug::Capture log;
  const auto font = resources->Load("fonts/Broken");
  resources->Load("fonts/Broken");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->file(false), in("Fallback.ttf"));
  EXPECT_EQ(font->file(true), in("Fallback-Bold.ttf"));
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("Font resource 'fonts/Broken': " + in("Missing.ttf") + " is missing; using " + in("Fallback.ttf")));
  EXPECT_TRUE(log.contains(in("Notes.txt") + " is not a font"));
}

// An unknown name gives null without a log line and without the fallback, so callers have to test
// for null.
TEST_F(FontResourcesTest, ANameTheTableLacksIsNoFont) {
  engine::Debug::Capture log;
  EXPECT_EQ(resources->Load("fonts/SIMPLIFICA"), nullptr);
  EXPECT_EQ(resources->Load(""), nullptr);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FontResourcesTest, ATableNeedsFontsAndAFallback) {
  // In order: no text, not an object, no fallback, no fonts, a fallback without bold, and a file
  // that is a number. All of them are reported as invalid_argument while the table is read.
  for (const char* text : {"", "[]", R"({"fonts": {}})", R"({"fallback": {"regular": "a", "bold": "b"}})",
                           R"({"fallback": {"regular": "a"}, "fonts": {}})",
                           R"({"fallback": {"regular": "a", "bold": "b"}, "fonts": {"x": {"regular": 1, "bold": "b"}}})"}) {
    EXPECT_THROW(FontResources::fromJson(text), std::invalid_argument) << text;
  }
}

// The set-up installs these Debian packages; a missing one shows here before it shows as
// boxes on the screen.
TEST(BuiltInFontResourcesTest, TheGameFontsAreTheInstalledRoundFaces) {
  engine::Debug::Capture log;
  const auto latin = FontResources::builtIn().Load("fonts/SIMPLIFICA Typeface");
  const auto greek = FontResources::builtIn().Load("fonts/ACQuinfo");
  ASSERT_NE(latin, nullptr);
  ASSERT_NE(greek, nullptr);
  // A missing file would yield the fallback rather than null, so the path has to be compared as
  // well.
  EXPECT_NE(latin->file(false).find("quicksand/Quicksand-"), std::string::npos) << latin->file(false);
  EXPECT_NE(greek->file(false).find("comfortaa/Comfortaa-"), std::string::npos) << greek->file(false);
  EXPECT_NE(greek->file(true).find("comfortaa/Comfortaa-Bold"), std::string::npos) << greek->file(true);
  EXPECT_TRUE(std::filesystem::exists(FontResources::builtIn().fallback().file(false)));
}

}  // namespace
