#include <gtest/gtest.h>

#include "app/headless/ScriptParser.h"

namespace {

using ripen::app::ScriptCommand;
using ripen::app::ScriptParser;
using Kind = ScriptCommand::Kind;

TEST(ScriptParserTest, ReadsEveryCommandWithItsArguments) {
  // The script has 14 lines; the comment and the blank line yield no command, which leaves the 12
  // counted below.
  const auto result = ScriptParser::parse(
      "# a demo run\n"
      "frames 3\n"
      "\n"
      "wait 0.5   # half a second\n"
      "down 10 20\n"
      "move 1.5 -2 world finger 1\n"
      "up 1.5 -2 world\n"
      "click Canvas/Play Button\n"
      "toggle Canvas/Sound Toggle off\n"
      "back\n"
      "screenshot out/shot#1.png\n"
      "dump tree\n"
      "dump label Canvas/Label\n"
      "dump log\n");
  // The streamed message is evaluated only when the assertion fails, so front() is not called on
  // an empty error list.
  ASSERT_TRUE(result.ok()) << result.errors.front();
  const auto& c = result.commands;
  ASSERT_EQ(c.size(), 12u);
  EXPECT_EQ(c[0].kind, Kind::Frames);
  EXPECT_EQ(c[0].count, 3);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_FLOAT_EQ(c[1].seconds, 0.5f);
  EXPECT_EQ(c[2].kind, Kind::PointerDown);
  // Coordinates without a unit word are screen units; the word world switches them.
  EXPECT_EQ(c[2].units, ScriptCommand::Units::Screen);
  EXPECT_EQ(c[3].units, ScriptCommand::Units::World);
  EXPECT_EQ(c[3].finger, 1);
  EXPECT_FLOAT_EQ(c[3].y, -2);
  // Object names may contain spaces, so click takes the rest of the line as its path, while toggle
  // splits off the last word as the state.
  EXPECT_EQ(c[5].path, "Canvas/Play Button");
  EXPECT_EQ(c[6].path, "Canvas/Sound Toggle");
  EXPECT_FALSE(c[6].on);
  EXPECT_EQ(c[7].kind, Kind::Back);
  // A # inside a word belongs to the word, whereas the one after a space in the wait line starts a
  // comment.
  EXPECT_EQ(c[8].text, "out/shot#1.png");
  EXPECT_EQ(c[9].kind, Kind::DumpTree);
  EXPECT_TRUE(c[9].path.empty());
  EXPECT_EQ(c[10].path, "Canvas/Label");
  EXPECT_EQ(c[11].kind, Kind::DumpLog);
}

TEST(ScriptParserTest, ReadsThePlayCommands) {
  const auto result = ScriptParser::parse(
      "drag 0.5 2 -6.5 2 -3 2 -3 world finger 2\n"
      "drag 1 10 20 30 40\n"
      "key Enter\n"
      "key back\n"
      "dump board\n"
      "dump next\n"
      "dump records\n"
      "dump events\n"
      "dump coins\n"
      "dump screens\n"
      "dump score\n"
      "dump stats\n");
  ASSERT_TRUE(result.ok()) << result.errors.front();
  const auto& c = result.commands;
  ASSERT_EQ(c.size(), 12u);
  EXPECT_EQ(c[0].kind, Kind::Drag);
  EXPECT_FLOAT_EQ(c[0].seconds, 0.5f);
  ASSERT_EQ(c[0].points.size(), 3u);
  EXPECT_FLOAT_EQ(c[0].points[1].y, -3);
  EXPECT_EQ(c[0].units, ScriptCommand::Units::World);
  EXPECT_EQ(c[0].finger, 2);
  EXPECT_EQ(c[1].points.size(), 2u);
  EXPECT_EQ(c[1].units, ScriptCommand::Units::Screen);
  EXPECT_EQ(c[2].text, "Enter");
  EXPECT_EQ(c[3].text, "Back");
  EXPECT_EQ(c[4].kind, Kind::DumpBoard);
  EXPECT_EQ(c[5].kind, Kind::DumpNext);
  EXPECT_EQ(c[6].kind, Kind::DumpRecords);
  EXPECT_EQ(c[7].kind, Kind::DumpEvents);
  EXPECT_EQ(c[8].kind, Kind::DumpCoins);
  EXPECT_EQ(c[9].kind, Kind::DumpScreens);
  EXPECT_EQ(c[10].kind, Kind::DumpScore);
  EXPECT_EQ(c[11].kind, Kind::DumpStats);
}

TEST(ScriptParserTest, ConfigAndPushKeepTheRestOfTheLine) {
  const auto result = ScriptParser::parse(
      "config succeed {\"a\": 1,  \"b\": \"x y\"}\n"
      "config fail\n"
      "config fail no network\n"
      "config hang\n"
      "push studio  hello there\n"
      "push studio\n"
      "dump config\n"
      "ads nofill\n"
      "ads finish\n"
      "dump ads\n"
      "dump wallet\n"
      "signin cancel\n"
      "dump provider\n");
  ASSERT_TRUE(result.ok()) << result.errors.front();
  const auto& c = result.commands;
  ASSERT_EQ(c.size(), 13u);
  EXPECT_EQ(c[0].kind, Kind::ConfigSucceed);
  EXPECT_EQ(c[0].text, "{\"a\": 1,  \"b\": \"x y\"}");
  EXPECT_EQ(c[1].kind, Kind::ConfigFail);
  EXPECT_EQ(c[1].text, "the script failed the fetch");
  EXPECT_EQ(c[2].text, "no network");
  EXPECT_EQ(c[3].kind, Kind::ConfigHang);
  EXPECT_EQ(c[4].kind, Kind::Push);
  EXPECT_EQ(c[4].path, "studio");
  EXPECT_EQ(c[4].text, "hello there");
  EXPECT_EQ(c[5].text, "");
  EXPECT_EQ(c[6].kind, Kind::DumpConfig);
  EXPECT_EQ(c[7].kind, Kind::Ads);
  EXPECT_EQ(c[7].text, "nofill");
  EXPECT_EQ(c[8].text, "finish");
  EXPECT_EQ(c[9].kind, Kind::DumpAds);
  EXPECT_EQ(c[10].kind, Kind::DumpWallet);
  EXPECT_EQ(c[11].kind, Kind::SignIn);
  EXPECT_EQ(c[11].text, "cancel");
  EXPECT_EQ(c[12].kind, Kind::DumpProvider);
}

TEST(ScriptParserTest, EveryBadLineIsReportedWithItsNumber) {
  struct Case {
    const char* line;
    const char* fragment;
  };
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"frames", "usage: frames"},
      {"frames -1", "whole number"},
      {"frames 2x", "whole number"},
      {"wait nan", "seconds"},
      {"wait 1e9", "seconds"},
      {"down 10", "usage: down"},
      {"down 10 abc", "numbers"},
      {"down 1 2 sideways", "usage: down"},
      {"move 1 2 finger 12", "finger"},
      {"click", "usage: click"},
      {"toggle Canvas/T maybe", "usage: toggle"},
      {"back now", "no arguments"},
      {"screenshot", "usage: screenshot"},
      {"dump", "usage: dump"},
      {"dump highscore", "unknown dump"},
      {"dump screens home", "no arguments"},
      {"dump board 1", "no arguments"},
      {"drag 0.5 1 2", "usage: drag"},
      {"drag 0 1 2 3 4", "above 0"},
      {"drag 0.5 1 2 3 4 5", "both X and Y"},
      {"drag 0.5 1 2 3 4 world finger 11", "finger"},
      {"key", "usage: key"},
      {"key f2", "unknown key"},
      {"dump label", "usage: dump label"},
      {"config", "usage: config"},
      {"config maybe", "usage: config"},
      {"config succeed", "usage: config succeed JSON"},
      {"config hang forever", "no arguments"},
      {"dump config now", "no arguments"},
      {"dump achievements of track 1", "no arguments"},
      {"push", "usage: push"},
      {"ads", "usage: ads"},
      {"ads play", "usage: ads"},
      {"ads load now", "usage: ads"},
      {"dump wallet all", "no arguments"},
      {"signin", "usage: signin succeed|fail|cancel"},
      {"signin maybe", "usage: signin"},
      {"signin fail now", "usage: signin"},
      {"dump provider now", "no arguments"},
  };
  for (const Case& c : cases) {
    const auto result = ScriptParser::parse(std::string("frames 1\n") + c.line + "\n");
    ASSERT_EQ(result.errors.size(), 1u) << c.line;
    EXPECT_NE(result.errors[0].find("line 2: "), std::string::npos) << result.errors[0];
    EXPECT_NE(result.errors[0].find(c.fragment), std::string::npos) << result.errors[0];
  }
}

TEST(ScriptParserTest, BinaryGarbageIsRejectedLineByLine) {
  // The length is given because the bytes include NULs, at which a plain literal would be cut off.
  // The 7 bytes form two lines, and the one made of NULs must not pass as blank.
  const std::string garbage("\x01\x02\xff\n\0\0\n", 7);
  const auto result = ScriptParser::parse(garbage);
  EXPECT_EQ(result.errors.size(), 2u);
}

}  // namespace
