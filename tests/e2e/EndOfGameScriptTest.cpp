#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"
#include "app/render/PngFile.h"
#include "services/WeightedRandomizer.h"
#include "tests/e2e/PlaySession.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"
#include "ui/LanguageManager.h"

namespace {

constexpr const char* kGameMarker = "# the bot's game: bot-game.script up to \"echo the game is over\"\n";

// A scenario of the end of a game, its marker line replaced by the greedy bot's game (the
// tutorial and a whole game of 40 merged tiles, 80 coins won).
std::string composed(const std::string& scenario) {
  const std::string bot = readFile(sourceFolder() / "bot-game.script");
  std::string text = readFile(sourceFolder() / scenario);
  const auto marker = text.find(kGameMarker);
  EXPECT_NE(marker, std::string::npos) << scenario;
  if (marker != std::string::npos) {
    text.replace(marker, std::string(kGameMarker).size(), bot.substr(0, bot.find("echo the game is over")));
  }
  return text;
}

// Each scenario's dumps are checked in beside it.
// RIPEN_UPDATE_EXPECTED=1 checks in the new dumps after an intended change (ScriptFiles.h).
TEST(EndOfGameScriptTest, EachEndOfAGameCreditsTheCoinsAsCheckedIn) {
  for (const char* name : {"endgame-novideo", "endgame-watched", "endgame-closed", "endgame-failed",
                           "endgame-config-late"}) {
    SCOPED_TRACE(name);
    PlaySession play(false, false);
    // The praise words and the multipliers are drawn as `ripen run --seed 7` draws them.
    Quillmoor::Ripened::LanguageManager::Instance().seedRandom(7);
    Quillmoor::Ripened::WeightedRandomizer<int>::seed(7);
    const auto parsed = ripen::app::ScriptParser::parse(composed(std::string(name) + ".script"));
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    std::ostringstream out;
    std::ostringstream err;
    ripen::app::ScriptRunner runner(play.session, play.log, 1.0f / 60, out, err);
    runner.useServices(play.services, play.config, {});
    TempFolder shots;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(shots.path());
    EXPECT_EQ(runner.run(parsed.commands), 0) << err.str();
    std::filesystem::current_path(before);
    expectCheckedIn(std::string(name) + ".expected", out.str());
    if (std::string(name) != "endgame-watched") continue;
    for (const char* shot : {"lose-popup", "ad-clip", "coins-popup", "lose-screen"}) {
      std::string error;
      const auto picture = ripen::app::PngFile::read((shots.path() / (std::string(shot) + ".png")).string(), error);
      ASSERT_TRUE(picture) << shot << ": " << error;
      EXPECT_EQ(picture->width(), 540) << shot;
      EXPECT_EQ(picture->height(), 960) << shot;
    }
  }
}

}  // namespace
